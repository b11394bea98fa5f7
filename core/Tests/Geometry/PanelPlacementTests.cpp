#include <gtest/gtest.h>

#include "YoruneDomain/Geometry/PanelPlacement.h"

namespace yorune {
namespace {

using PanelPlacement::Placement;
using PanelPlacement::Side;

const Rect kScreen{0, 0, 1000, 800};

TEST(PanelPlacementTests, OriginStandsBelowWhenItFitsElseAbove) {
  struct Case {
    Rect caret;
    Rect size;
    Point expected;
  };
  const Case cases[] = {
      {{100, 500, 2, 20}, {0, 0, 300, 100}, {100, 396}},
      {{100, 50, 2, 20}, {0, 0, 300, 100}, {100, 74}},
      // Exactly as tall as the room below: stays below.
      {{100, 104, 2, 20}, {0, 0, 300, 100}, {100, 0}},
      // Too far right: pulled back to the screen's right edge.
      {{900, 500, 2, 20}, {0, 0, 300, 100}, {700, 396}},
      // Wider than the screen: the right edge wins, the panel sticks out on the left.
      {{100, 500, 2, 20}, {0, 0, 1200, 100}, {-200, 396}},
      // Taller than the screen: the top edge wins.
      {{100, 50, 2, 20}, {0, 0, 300, 900}, {100, -100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caret);
    EXPECT_EQ(PanelPlacement::origin(c.caret, c.size, kScreen), c.expected);
  }
}

TEST(PanelPlacementTests, PlaceKeepsTheCaretThatOnlyFlickers) {
  const Rect size{0, 0, 300, 100};
  const Placement first = PanelPlacement::place({100, 500, 2, 18}, size, kScreen, {}, {});
  EXPECT_EQ(first.side, Side::below);
  EXPECT_EQ(first.frame, (Rect{100, 396, 300, 100}));

  const Placement second = PanelPlacement::place({100, 502, 2, 18}, size, kScreen, first, {});
  EXPECT_EQ(second, first);

  // A full line away is a new caret.
  const Placement moved = PanelPlacement::place({100, 518, 2, 18}, size, kScreen, first, {});
  EXPECT_EQ(moved.caret, (Rect{100, 518, 2, 18}));
  EXPECT_EQ(moved.frame.y, 414);
}

TEST(PanelPlacementTests, HoldingAboveKeepsThePanelAboveWhileItFits) {
  const Rect caret{100, 400, 2, 20};
  const Rect size{0, 0, 300, 100};
  EXPECT_EQ(PanelPlacement::place(caret, size, kScreen, {}, Side::above).side, Side::above);
  EXPECT_EQ(PanelPlacement::place(caret, size, kScreen, {}, Side::above).frame.y, 424);
  EXPECT_EQ(PanelPlacement::place(caret, size, kScreen, {}, {}).side, Side::below);
  // No room above: held side gives way.
  const Rect high{100, 750, 2, 20};
  EXPECT_EQ(PanelPlacement::place(high, size, kScreen, {}, Side::above).side, Side::below);
}

TEST(PanelPlacementTests, ShrinkingPanelAboveKeepsItsTopEdge) {
  const Rect caret{100, 50, 2, 20};
  const Placement tall = PanelPlacement::place(caret, {0, 0, 300, 200}, kScreen, {}, {});
  ASSERT_EQ(tall.side, Side::above);
  ASSERT_EQ(tall.frame.maxY(), 274);
  const Placement shrunk = PanelPlacement::place(caret, {0, 0, 300, 120}, kScreen, tall, {});
  EXPECT_EQ(shrunk.frame.y, 154);
  EXPECT_EQ(shrunk.frame.maxY(), 274);
  const Placement grown = PanelPlacement::place(caret, {0, 0, 300, 250}, kScreen, tall, {});
  EXPECT_EQ(grown.frame.y, 74);
}

TEST(PanelPlacementTests, WiderThanTheScreen) {
  const Rect caret{100, 500, 2, 20};
  const Rect wide{0, 0, 1200, 100};
  const Placement fresh = PanelPlacement::place(caret, wide, kScreen, {}, {});
  EXPECT_EQ(fresh.frame.x, -200);
  // With a kept placement at the same caret x the left edge wins.
  EXPECT_EQ(PanelPlacement::place(caret, wide, kScreen, fresh, {}).frame.x, 0);
  // A kept left edge stays where it was while it fits.
  const Placement kept{.frame = {150, 396, 300, 100}, .caret = caret, .side = Side::below};
  EXPECT_EQ(PanelPlacement::place(caret, {0, 0, 300, 100}, kScreen, kept, {}).frame.x, 150);
}

TEST(PanelPlacementTests, IndicatorPrefersAbove) {
  struct Case {
    Rect caret;
    double clearance;
    Side side;
    double y;
  };
  const Rect size{0, 0, 40, 40};
  const Case cases[] = {
      {{100, 400, 2, 20}, 0, Side::above, 424},
      // No room above; room below including the clearance.
      {{100, 740, 2, 20}, 30, Side::below, 666},
      // Room on neither side: above, clamped to the top.
      {{0, 10, 2, 780}, 0, Side::above, 760},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caret);
    const Placement placement = PanelPlacement::placeIndicator(c.caret, size, kScreen, c.clearance);
    EXPECT_EQ(placement.side, c.side);
    EXPECT_EQ(placement.frame.y, c.y);
    EXPECT_EQ(placement.caret, c.caret);
  }
}

TEST(PredictionPlacementTests, Origin) {
  struct Case {
    Rect tail;
    Rect size;
    Side candidates;
    Point expected;
  };
  const Case cases[] = {
      // Right of the tail, centred on it.
      {{100, 400, 50, 20}, {0, 0, 200, 10}, Side::below, {158, 405}},
      // Much taller than the tail: at most 4 points towards the panel.
      {{100, 400, 50, 20}, {0, 0, 200, 100}, Side::below, {158, 396}},
      {{100, 400, 50, 20}, {0, 0, 200, 100}, Side::above, {158, 324}},
      // No room to the right: at the screen's edge, away from the panel.
      {{850, 400, 50, 20}, {0, 0, 200, 100}, Side::above, {800, 292}},
      {{850, 400, 50, 20}, {0, 0, 200, 100}, Side::below, {800, 428}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    EXPECT_EQ(PredictionPlacement::origin(c.tail, c.size, kScreen, 8, c.candidates), c.expected);
  }
}

}  // namespace
}  // namespace yorune
