/*
 * Checks that PostalCode::query accepts seven digits, half or full width, bare or with one
 * separator after the third, and returns them as ASCII digits with a flag for the separator.
 */
#include <optional>

#include <gtest/gtest.h>

#include "YoruneDomain/Postal/PostalCode.h"

namespace yorune {
namespace {

using PostalCode::Query;

TEST(PostalCode, Queries) {
  const std::pair<const char*, std::optional<Query>> cases[] = {
      {"123-4567", Query{"1234567", true}},
      {"１２３ー４５６７", Query{"1234567", true}},
      {"123－4567", Query{"1234567", true}},
      {"123‐4567", Query{"1234567", true}},
      {"123−4567", Query{"1234567", true}},
      {"1234567", Query{"1234567", false}},
      {"1234-567", std::nullopt},
      {"123--4567", std::nullopt},
      {"123456", std::nullopt},
      {"12345678", std::nullopt},
      {"-1234567", std::nullopt},
      {"123 4567", std::nullopt},
      {"", std::nullopt},
      {"1\u03082345678", std::nullopt},  // a digit with a combining mark is no digit
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(PostalCode::query(text), expected);
  }
  // The first five cases above use a different separator each, so a new one needs its own case.
  EXPECT_EQ(PostalCode::separators().size(), 5u);
}

}  // namespace
}  // namespace yorune
