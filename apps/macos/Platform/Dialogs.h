#pragma once

// The windows the programs show, behind backends: a recording one for tests and a console one
// for this platform.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yorune::platform {

/// The fonts the dialogs use.
namespace Font {
/// The point size of small system text.
inline constexpr double smallSystemFontSize = 11.0;
/// The height of the bounding rectangle of the system font at `pointSize`.
double boundingRectHeight(double pointSize);
}  // namespace Font

/// A small panel with a label, a bar and a cancel button.
class ProgressPanel {
 public:
  virtual ~ProgressPanel() = default;

  virtual void setTitle(std::string_view title) = 0;
  virtual void setLabel(std::string_view text) = 0;
  /// An indeterminate bar animates; a determinate one shows `value` between 0 and 1.
  virtual void setIndeterminate(bool indeterminate) = 0;
  virtual void setValue(double value) = 0;
  virtual void startAnimation() = 0;
  virtual void stopAnimation() = 0;
  virtual void setCancelButtonHidden(bool hidden) = 0;
  /// Called on the main thread when the user presses the cancel button or Escape.
  virtual void setCancelHandler(std::function<void()> handler) = 0;
  /// The width a label needs for `text` at its natural size.
  virtual double intrinsicWidth(std::string_view text) const = 0;
  /// The content may not get narrower than this.
  virtual void setMinimumWidth(double width) = 0;

  virtual bool isVisible() const = 0;
  /// Sizes the panel to its content and centres it on the screen.
  virtual void sizeToFitAndCenter() = 0;
  virtual void makeKeyAndOrderFront() = 0;
  virtual void orderOut() = 0;
};

/// The release notes or other long text shown below an alert's texts, scrolling when longer.
struct AccessoryTextView {
  std::string text;
  double fontSize = Font::smallSystemFontSize;
  bool isEditable = false;
  double textContainerInset = 0;
  bool hasVerticalScroller = true;
  bool hasBezelBorder = true;
  double width = 0;
  double height = 0;

  bool operator==(const AccessoryTextView&) const = default;
};

/// A modal alert.
struct Alert {
  enum class Style { informational, warning };

  Style style = Style::informational;
  std::string messageText;
  std::string informativeText;
  /// In order; the first is the default. None gives the platform's single "OK" button.
  std::vector<std::string> buttons;
  std::optional<AccessoryTextView> accessoryView;

  bool operator==(const Alert&) const = default;
};

/// Shows alerts modally.
class AlertPresenter {
 public:
  virtual ~AlertPresenter() = default;
  /// Shows `alert` until the user answers; the index of the chosen button (0 for the default
  /// "OK" of an alert without buttons).
  virtual std::size_t runModal(const Alert& alert) = 0;
};

/// Opens addresses with the user's default applications.
class Workspace {
 public:
  virtual ~Workspace() = default;
  /// Opens an "https" address in the default browser; false for any other address or when no
  /// browser can be started.
  virtual bool open(std::string_view url) = 0;
};

/// Opens through "/usr/bin/xdg-open", the address as its only argument; no shell runs.
Workspace& systemWorkspace();

/// The panel and alerts on the terminal (else standard error, with no answers read).
ProgressPanel& consolePanel();
AlertPresenter& consoleAlerts();

/// `text` with C0 controls other than LF and TAB, DEL and C1 controls replaced by U+FFFD, so
/// that no escape sequence reaches a terminal; ill-formed UTF-8 is repaired the same way.
std::string terminalSafe(std::string_view text);

}  // namespace yorune::platform
