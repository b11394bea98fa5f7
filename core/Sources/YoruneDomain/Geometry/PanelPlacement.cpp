/*
 * Computes window rectangles by choosing a side of the caret or tail first and then pushing the
 * result into the screen. Since y grows upwards and an origin is a bottom-left corner, a window
 * below the caret starts at the caret's y minus the gap minus the window's own height. Nothing is
 * stored between calls: the steadiness of `place` rests on the caller passing an earlier Placement
 * back as `keeping`, whose caret and frame then serve as the reference.
 */
#include "YoruneDomain/Geometry/PanelPlacement.h"

#include <algorithm>
#include <cmath>

#include "YoruneDomain/Support/NumberFormat.h"

namespace yorune {

namespace {

// The upper bound goes last, so a window larger than the screen ends at its right or top edge.
Point clampedIntoScreen(double x, double y, const Rect& size, const Rect& screen) {
  // On a screen from 0 to 100, a window 120 wide gets x = min(max(x, 0), -20) = -20, so its right
  // edge is at 100.
  return Point{std::min(std::max(x, screen.x), screen.maxX() - size.width),
               std::min(std::max(y, screen.y), screen.maxY() - size.height)};
}

}  // namespace

Point PanelPlacement::origin(const Rect& caret, const Rect& size, const Rect& screen) {
  const double below = caret.y - gap - size.height;
  const double y = below >= screen.y ? below : caret.maxY() + gap;
  return clampedIntoScreen(caret.x, y, size, screen);
}

PanelPlacement::Placement PanelPlacement::place(const Rect& newCaret, const Rect& size,
                                                const Rect& screen,
                                                const std::optional<Placement>& keeping,
                                                std::optional<Side> holding) {
  const bool sameX = keeping && keeping->caret.x == newCaret.x;
  Rect caret = newCaret;
  if (sameX) {
    const Rect& kept = keeping->caret;
    const double m = std::min(kept.height, newCaret.height);
    // Both edges must have moved by less than the smaller height. A kept caret at y 100, height
    // 20, and a new one at y 105, height 18, differ by 5 and 3, so the kept one is used. It is
    // also what the result stores, so small shifts are measured from the same reference and do not
    // add up. A caret of zero height never passes.
    if (std::abs(kept.y - newCaret.y) < m && std::abs(kept.maxY() - newCaret.maxY()) < m) {
      caret = kept;
    }
  }

  const double above = caret.maxY() + gap;
  const double below = caret.y - gap - size.height;
  Side side;
  double y;
  // Holding above counts only while the panel's top fits; after that the usual preference for
  // below applies. When neither side fits, above is taken and the final clamp moves the panel.
  if (holding == Side::above && above + size.height <= screen.maxY()) {
    side = Side::above;
    y = above;
  } else if (below >= screen.y) {
    side = Side::below;
    y = below;
  } else {
    side = Side::above;
    y = above;
  }
  if (side == Side::above && keeping && keeping->side == Side::above &&
      keeping->caret.maxY() == caret.maxY()) {
    // With the caret's top at 20, a panel of height 100 stands at y 24 and ends at 124; shrunk to
    // 60 it moves to y 64 and still ends at 124. The maximum stops a growing panel from being
    // pushed down over the caret.
    y = std::max(above, keeping->frame.maxY() - size.height);
  }

  // With a kept left edge the lower bound goes last, so a panel wider than the screen starts at
  // its left edge.
  const double x = sameX
                       ? std::max(screen.x, std::min(screen.maxX() - size.width, keeping->frame.x))
                       : std::min(screen.maxX() - size.width, std::max(caret.x, screen.x));
  y = std::min(screen.maxY() - size.height, std::max(y, screen.y));
  return Placement{.frame = Rect{x, y, size.width, size.height}, .caret = caret, .side = side};
}

PanelPlacement::Placement PanelPlacement::placeIndicator(const Rect& caret, const Rect& size,
                                                         const Rect& screen, double clearance) {
  const double above = caret.maxY() + gap;
  // The clearance lowers only the position below the caret; the one above keeps the plain gap.
  const double below = caret.y - gap - clearance - size.height;
  const Side side =
      above + size.height <= screen.maxY() || below < screen.y ? Side::above : Side::below;
  const Point origin =
      clampedIntoScreen(caret.x, side == Side::above ? above : below, size, screen);
  return Placement{
      .frame = Rect{origin.x, origin.y, size.width, size.height}, .caret = caret, .side = side};
}

Point PredictionPlacement::origin(const Rect& tail, const Rect& size, const Rect& screen,
                                  double gap, PanelPlacement::Side candidates) {
  using PanelPlacement::Side;
  double x = tail.maxX() + gap;
  double y;
  if (x + size.width > screen.maxX()) {
    x = screen.maxX() - size.width;
    // At the right edge the window may overlap the tail horizontally, so it leaves the tail's row
    // and goes to the side opposite the panel.
    y = candidates == Side::above ? tail.y - gap - size.height : tail.maxY() + gap;
  } else {
    // The reach towards the panel is the panel's own gap, not the caller's distance from the tail.
    const double mid = tail.y + (tail.height - size.height) * 0.5;
    // For a tail at y 100, height 20, and a window of height 40, the centred y is 90. With the
    // panel above, the top may reach 124, so y becomes 84; with the panel below, the bottom may
    // reach 96, so y becomes 96.
    y = candidates == Side::above ? std::min(tail.maxY() + PanelPlacement::gap - size.height, mid)
                                  : std::max(tail.y - PanelPlacement::gap, mid);
  }
  // Here the left edge wins for a window wider than the screen, while in the next line the top
  // edge wins for one that is too tall.
  x = std::max(x, screen.x);
  y = std::min(screen.maxY() - size.height, std::max(y, screen.y));
  return Point{x, y};
}

std::ostream& operator<<(std::ostream& out, const Point& point) {
  return out << "Point(x: " << swiftDescription(point.x) << ", y: " << swiftDescription(point.y)
             << ")";
}

std::ostream& operator<<(std::ostream& out, const Size& size) {
  return out << "Size(width: " << swiftDescription(size.width)
             << ", height: " << swiftDescription(size.height) << ")";
}

std::ostream& operator<<(std::ostream& out, const Rect& rect) {
  return out << "Rect(x: " << swiftDescription(rect.x) << ", y: " << swiftDescription(rect.y)
             << ", width: " << swiftDescription(rect.width)
             << ", height: " << swiftDescription(rect.height) << ")";
}

std::ostream& operator<<(std::ostream& out, PanelPlacement::Side side) {
  switch (side) {
    case PanelPlacement::Side::below:
      return out << "below";
    case PanelPlacement::Side::above:
      return out << "above";
  }
  return out;
}

std::ostream& operator<<(std::ostream& out, const PanelPlacement::Placement& placement) {
  return out << "Placement(frame: " << placement.frame << ", caret: " << placement.caret
             << ", side: " << placement.side << ")";
}

}  // namespace yorune
