// Includes an enumeration's own header and nothing that brings Support/Enumeration.h along
// otherwise: the case-name helpers must come with the enumeration.
#include <gtest/gtest.h>

#include "YoruneDomain/Symbols/CalendarDate.h"

namespace yorune {
namespace {

using Unit = CalendarDate::Unit;

static_assert(name(Unit::businessDay) == "businessDay");
static_assert(parse<Unit>("month") == Unit::month);
static_assert(!parse<Unit>("Month").has_value());
static_assert(allCases<Unit>().size() == 7 && allCases<Unit>().back() == Unit::businessDay);

TEST(Enumeration, HelpersComeWithTheEnumerationsHeader) {
  for (const Unit unit : allCases<Unit>()) {
    SCOPED_TRACE(name(unit));
    EXPECT_EQ(parse<Unit>(name(unit)), unit);
  }
}

}  // namespace
}  // namespace yorune
