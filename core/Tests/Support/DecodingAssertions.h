#pragma once

// The one check of a decoding failure: the call must throw `DecodingError` with exactly the
// given message.
//   EXPECT_TRUE(test::failsDecoding([&] { return Keymap::decode(value); }, "読めないキー"));

#include <string_view>

#include <gtest/gtest.h>

#include "YoruneDomain/Support/DecodingError.h"

namespace yorune::test {

template <class Decode>
::testing::AssertionResult failsDecoding(Decode&& decode, std::string_view message) {
  try {
    (void)decode();
  } catch (const DecodingError& error) {
    if (std::string_view(error.what()) == message) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "failed with \"" << error.what() << "\" instead of \"" << message << "\"";
  }
  return ::testing::AssertionFailure() << "decoded, expected \"" << message << "\"";
}

}  // namespace yorune::test
