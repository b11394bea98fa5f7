/*
 * Shows the steps of an update in a panel it does not own, so panel and application must outlive
 * it. Each show replaces text, bar and cancel action together, and the panel's cancel handler runs
 * whichever action the last show stored.
 */
#include "YoruneUpdater/ProgressWindow.h"

#include <algorithm>

namespace yorune::updater {

ProgressWindow::ProgressWindow(platform::ProgressPanel& window, platform::Application& application,
                               std::string_view title)
    : window_(&window), application_(&application) {
  window_->setLabel("");
  window_->setCancelButtonHidden(true);
  window_->setCancelHandler([this] { cancel(); });
  window_->setTitle(title);
  // Measured up front, with the percentage at its widest, so the panel need not grow between
  // steps.
  for (const std::string_view text :
       {"更新を確認中…", "ダウンロード中… 100%", "検証中…", "インストール中…"}) {
    minimumWidth_ = std::max(minimumWidth_, window_->intrinsicWidth(text));
  }
  window_->setMinimumWidth(minimumWidth_);
}

void ProgressWindow::show(std::string_view text, std::optional<double> fraction,
                          std::function<void()> onCancel) {
  window_->setLabel(text);
  if (fraction) {
    window_->setIndeterminate(false);
    window_->setValue(*fraction);
  } else {
    window_->setIndeterminate(true);
    window_->startAnimation();
  }
  onCancel_ = std::move(onCancel);
  window_->setCancelButtonHidden(!onCancel_);
  // Repeated progress calls stop here; otherwise each would center the panel and activate the
  // application again.
  if (window_->isVisible()) return;
  window_->sizeToFitAndCenter();
  application_->activate();
  window_->makeKeyAndOrderFront();
}

void ProgressWindow::hide() {
  window_->stopAnimation();
  window_->orderOut();
}

void ProgressWindow::cancel() {
  // A copy: the action may replace itself by showing the panel again.
  const std::function<void()> action = onCancel_;
  if (action) action();
}

}  // namespace yorune::updater
