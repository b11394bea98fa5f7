/*
 * Pins how a Logger turns a format and its values into records. Most tests hand the logger a
 * MemoryLogSink and then read the records back in call order, while the last one uses the
 * constructor without a sink and watches the standard streams. The sink is declared before the
 * logger that writes to it and is read after the calls return.
 */
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "Platform/Logger.h"

namespace yorune::platform {
namespace {

TEST(LoggerTests, WritesSubsystemCategoryAndLevel) {
  MemoryLogSink sink;
  const Logger logger("com.example.tool", "input-source", sink);
  logger.log("登録しました");
  logger.error("失敗しました");
  ASSERT_EQ(sink.records().size(), 2u);
  EXPECT_EQ(sink.records()[0],
            (LogRecord{"com.example.tool", "input-source", LogLevel::notice, "登録しました"}));
  EXPECT_EQ(sink.records()[1],
            (LogRecord{"com.example.tool", "input-source", LogLevel::error, "失敗しました"}));
}

TEST(LoggerTests, RendersPublicValuesIntoTheMessage) {
  MemoryLogSink sink;
  const Logger logger("s", "c", sink);
  const std::string name = "夜";
  logger.log("失敗しました(%{public}d)", std::int32_t{-50});
  // The extremes of both 64-bit types show that neither sign nor width is lost on the way to text.
  logger.log("%{public}d", std::int64_t{INT64_MIN});
  logger.log("%{public}d bytes", std::uint64_t{UINT64_MAX});
  logger.log("名前 %{public}s と %{public}s", name, "x");
  logger.log("%{bool,public}d,%{bool,public}d", true, false);
  // A doubled percent sign becomes one and consumes no value, so "a" and 1 still meet their own
  // placeholders.
  logger.error("100%% %{public}s%{public}d", std::string_view("a"), 1);
  const char* expected[] = {
      "失敗しました(-50)", "-9223372036854775808", "18446744073709551615 bytes",
      "名前 夜 と x",      "true,false",           "100% a1",
  };
  ASSERT_EQ(sink.records().size(), std::size(expected));
  for (std::size_t index = 0; index < std::size(expected); ++index) {
    SCOPED_TRACE(index);
    EXPECT_EQ(sink.records()[index].message, expected[index]);
  }
}

TEST(LoggerTests, ValuesAreNeverReadAsFormats) {
  MemoryLogSink sink;
  const Logger logger("s", "c", sink);
  // The value itself looks like a format. It must come out unchanged, since a second pass over the
  // finished text would look for values that were not passed.
  logger.log("(%{public}s)", "%{public}d %s %n %%");
  ASSERT_EQ(sink.records().size(), 1u);
  EXPECT_EQ(sink.records()[0].message, "(%{public}d %s %n %%)");
}

TEST(LoggerTests, SystemLogWritesNothingToStandardOutputOrError) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const Logger logger("com.example.yorune.tests", "tests");
  logger.log("ログのテスト %{public}d", 1);
  logger.error("ログのテスト %{public}s", "error");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

}  // namespace
}  // namespace yorune::platform
