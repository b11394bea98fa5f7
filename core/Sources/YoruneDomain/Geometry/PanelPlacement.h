#pragma once

// Where the input method's small windows stand beside the caret. Screen points, y growing
// upwards, a rectangle's origin at its bottom-left corner.

#include <optional>
#include <ostream>

namespace yorune {

struct Point {
  double x = 0;
  double y = 0;

  bool operator==(const Point&) const = default;
};

struct Size {
  double width = 0;
  double height = 0;

  bool operator==(const Size&) const = default;
};

struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  double maxX() const { return x + width; }
  double maxY() const { return y + height; }

  bool operator==(const Rect&) const = default;
};

/// Placement of the candidate panel and the mode indicator. In every operation only the width and
/// height of `size` count; `screen` is the visible screen area.
namespace PanelPlacement {

/// The distance kept between the caret and a window.
inline constexpr double gap = 4.0;

enum class Side { below, above };

struct Placement {
  Rect frame;
  /// The caret rectangle the placement was computed for.
  Rect caret;
  Side side = Side::below;

  bool operator==(const Placement&) const = default;
};

/// The panel's origin: at the caret's left, below it when it fits above the screen's bottom,
/// else above; then kept inside the screen, the right and top edges winning for a window larger
/// than the screen.
Point origin(const Rect& caret, const Rect& size, const Rect& screen);

/// The panel's placement, kept steady against `keeping` (the previous placement): a caret that
/// only flickers by less than a line keeps the previous caret, a shrinking panel above an
/// unchanged caret keeps its top edge, and a caret at the same x keeps the panel's left edge.
/// `holding` `above` keeps the panel above while it fits there.
Placement place(const Rect& caret, const Rect& size, const Rect& screen,
                const std::optional<Placement>& keeping, std::optional<Side> holding);

/// The mode indicator's placement: above the caret when it fits there or nothing fits below
/// (with `clearance` kept under the caret), else below; kept inside the screen.
Placement placeIndicator(const Rect& caret, const Rect& size, const Rect& screen, double clearance);

}  // namespace PanelPlacement

namespace PredictionPlacement {

/// The prediction window's origin: right of `tail` (the end of the composed text) by `gap`,
/// centred on it without reaching more than 4 points towards the candidate panel; where it does
/// not fit to the right, at the screen's right edge and on the tail's side away from the panel.
Point origin(const Rect& tail, const Rect& size, const Rect& screen, double gap,
             PanelPlacement::Side candidates);

}  // namespace PredictionPlacement

std::ostream& operator<<(std::ostream& out, const Point& point);
std::ostream& operator<<(std::ostream& out, const Size& size);
std::ostream& operator<<(std::ostream& out, const Rect& rect);
std::ostream& operator<<(std::ostream& out, PanelPlacement::Side side);
std::ostream& operator<<(std::ostream& out, const PanelPlacement::Placement& placement);

}  // namespace yorune
