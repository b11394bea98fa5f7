#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Application.h"
#include "Platform/Dialogs.h"

namespace yorune::updater {

/// The small panel naming the current step, with a bar and, while a cancel is offered, a
/// "キャンセル" button that Escape also presses.
class ProgressWindow {
 public:
  /// Builds the panel, titled `title`, hidden until the first `show`.
  ProgressWindow(platform::ProgressPanel& window, platform::Application& application,
                 std::string_view title);
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;

  /// Shows `text`, a determinate bar at `fraction` or an animated one without it, and the
  /// cancel button only with `onCancel`. A panel already visible keeps its size and place.
  void show(std::string_view text, std::optional<double> fraction, std::function<void()> onCancel);

  /// Stops the bar's animation and hides the panel.
  void hide();

  /// The content's minimum width: the widest of the step texts.
  double minimumWidth() const { return minimumWidth_; }

 private:
  void cancel();

  platform::ProgressPanel* window_;
  platform::Application* application_;
  std::function<void()> onCancel_;
  double minimumWidth_ = 0;
};

}  // namespace yorune::updater
