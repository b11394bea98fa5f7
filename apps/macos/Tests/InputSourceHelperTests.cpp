/*
 * Drives InputSourceHelper::run inside the test process, with a registry and a log sink held in
 * memory. placeHelper builds an input method with a helper bundle nested in it, and run receives
 * that inner bundle and has to find the outer one. The tests then compare the registry's sources,
 * or the number of registration calls, and the complete list of log records. Comparing the whole
 * list also catches an extra message or a missing one.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestFolders.h"
#include "YoruneInputSourceHelper/InputSourceHelper.h"

namespace yorune {
namespace {

using platform::InputSource;
using platform::LogLevel;
using platform::LogRecord;
using platform::testing::TemporaryFolder;

constexpr const char* inputMethodIdentifier = "com.example.inputmethod.Yorune";
constexpr const char* helperIdentifier = "com.example.inputmethod.Yorune.InputSourceHelper.app";
// Expected as the log subsystem when the helper's own bundle has no identifier.
constexpr const char* fallbackSubsystem =
    YORUNE_LOG_SUBSYSTEM_PREFIX ".inputmethod.Yorune.InputSourceHelper";

// The log texts are compared character for character, so a change of wording in the helper has to
// be repeated here.
constexpr const char* notPlacedMessage =
    "入力メソッドの置き場所(Input Methods)に入っていないので，登録しません";
constexpr const char* registeredMessage = "入力ソースから外れていたので，登録し直しました";

// The status goes into the brackets as a plain decimal number, so a status of 0 ends the text with
// "(0)".
std::string failedMessage(int status) {
  return "入力ソースから外れていたので登録し直そうとしましたが，失敗しました(" +
         std::to_string(status) + ")";
}

// The defaults describe a correct placement, with a helper that has no identifier. A test names
// just the fields in which it departs from that.
struct Placement {
  std::string inputMethods = "Input Methods";
  std::string inputMethod = "Yorune.app";
  std::optional<std::string> identifier = inputMethodIdentifier;
  std::optional<std::string> helperIdentifier = std::nullopt;
};

// Lays out "<folder>/<Input Methods>/<Yorune.app>/Contents/Helpers/Helper.app" and returns the
// helper's bundle as the main bundle.
platform::Bundle placeHelper(const std::filesystem::path& folder, const Placement& placement) {
  const auto inputMethod = folder / placement.inputMethods / placement.inputMethod;
  if (placement.identifier) {
    platform::testing::writeInfoPlist(inputMethod, {{"CFBundleIdentifier", *placement.identifier}});
  } else {
    // An Info.plist is still written, so the case covers a readable bundle that lacks the
    // identifier and not a bundle without the file.
    platform::testing::writeInfoPlist(inputMethod, {{"CFBundleName", "Yorune"}});
  }
  const auto helper = inputMethod / "Contents" / "Helpers" / "Helper.app";
  std::filesystem::create_directories(helper / "Contents" / "MacOS");
  if (placement.helperIdentifier) {
    platform::testing::writeInfoPlist(helper,
                                      {{"CFBundleIdentifier", *placement.helperIdentifier}});
  }
  // Dereferencing is sound only because the helper's folder was created above; Bundle::at gives
  // nothing for a missing one.
  return *platform::Bundle::at(helper);
}

std::filesystem::path inputMethodURL(const std::filesystem::path& folder) {
  return folder / "Input Methods" / "Yorune.app";
}

// Counts registrations; with an `answer`, answers each with it and lists nothing new.
class CountingRegistry final : public platform::MemoryInputSourceRegistry {
 public:
  explicit CountingRegistry(std::vector<InputSource> sources = {},
                            std::optional<platform::OSStatus> answer = std::nullopt)
      : MemoryInputSourceRegistry(std::move(sources)), answer_(answer) {}
  // The call is counted before it is answered, so refused registrations count too. A fixed answer
  // skips the base class, which is how even noErr can leave the source unlisted.
  platform::OSStatus registerInputSource(const std::filesystem::path& bundleURL) override {
    ++calls;
    return answer_ ? *answer_ : MemoryInputSourceRegistry::registerInputSource(bundleURL);
  }
  int calls = 0;

 private:
  std::optional<platform::OSStatus> answer_;
};

TEST(InputSourceHelperTests, OutsideAnInputMethodsFolderRegistersNothing) {
  // Each row changes one field of the correct placement. In "Input Methods/Vendor" the folder that
  // directly holds the application is Vendor, so an "Input Methods" further up does not count.
  const struct {
    const char* name;
    Placement placement;
  } cases[] = {
      {"lower-case folder", {.inputMethods = "input methods"}},
      {"folder without the space", {.inputMethods = "InputMethods"}},
      {"folder with trailing space", {.inputMethods = "Input Methods "}},
      {"nested one folder deeper", {.inputMethods = "Input Methods/Vendor"}},
      {"extension in capitals", {.inputMethod = "Yorune.APP"}},
      {"not an application", {.inputMethod = "Yorune.bundle"}},
      {"input method without identifier", {.identifier = std::nullopt}},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    TemporaryFolder folder;
    const auto mainBundle = placeHelper(folder.path(), testCase.placement);
    CountingRegistry registry;
    platform::MemoryLogSink log;
    InputSourceHelper::run(mainBundle, registry, log);
    // Zero calls shows that registration was not even tried; an empty source list alone would also
    // fit an attempt that was refused.
    EXPECT_EQ(registry.calls, 0);
    EXPECT_EQ(log.records(), std::vector<LogRecord>({{fallbackSubsystem, "input-source",
                                                      LogLevel::notice, notPlacedMessage}}));
  }
}

TEST(InputSourceHelperTests, HelperNotInsideAnyBundleRegistersNothing) {
  TemporaryFolder folder;
  // The helper lies directly in the temporary folder, with no Contents folder and no application
  // above it, so the search upwards has to end without a result.
  std::filesystem::create_directories(folder.path() / "Helper.app");
  platform::MemoryInputSourceRegistry registry;
  platform::MemoryLogSink log;
  InputSourceHelper::run(*platform::Bundle::at(folder.path() / "Helper.app"), registry, log);
  EXPECT_EQ(registry.sources(), std::vector<InputSource>{});
  ASSERT_EQ(log.records().size(), 1u);
  EXPECT_EQ(log.records()[0].message, notPlacedMessage);
}

TEST(InputSourceHelperTests, RegistersAnInputMethodThatDroppedOut) {
  TemporaryFolder folder;
  const auto mainBundle = placeHelper(folder.path(), {});
  // The unrelated source that is already listed must keep its place and its enabled state, with
  // the new one added after it as disabled.
  platform::MemoryInputSourceRegistry registry({{"com.example.Other", "/Other.app", true}});
  platform::MemoryLogSink log;
  InputSourceHelper::run(mainBundle, registry, log);
  EXPECT_EQ(
      registry.sources(),
      std::vector<InputSource>({{"com.example.Other", "/Other.app", true},
                                {inputMethodIdentifier, inputMethodURL(folder.path()), false}}));
  EXPECT_EQ(log.records(), std::vector<LogRecord>({{fallbackSubsystem, "input-source",
                                                    LogLevel::notice, registeredMessage}}));
}

TEST(InputSourceHelperTests, InstalledSourceCountsAsRegisteredEvenWhenDisabled) {
  for (const bool isEnabled : {false, true}) {
    SCOPED_TRACE(isEnabled);
    TemporaryFolder folder;
    const auto mainBundle = placeHelper(folder.path(), {});
    // Registered from elsewhere: the check asks by identifier only.
    const std::vector<InputSource> sources{{inputMethodIdentifier, "/Elsewhere.app", isEnabled}};
    CountingRegistry registry(sources);
    platform::MemoryLogSink log;
    InputSourceHelper::run(mainBundle, registry, log);
    EXPECT_EQ(registry.calls, 0);
    // The entry keeps its "/Elsewhere.app" path: a listed identifier is left alone and not moved
    // to the bundle the helper runs from.
    EXPECT_EQ(registry.sources(), sources);
    EXPECT_EQ(log.records(), std::vector<LogRecord>{});
  }
}

TEST(InputSourceHelperTests, FailedRegistrationLogsTheStatusAsError) {
  // noErr with the source still missing is a failure too, reported with its status 0.
  for (const platform::OSStatus status : {platform::noErr, platform::ioErr, platform::paramErr}) {
    SCOPED_TRACE(status);
    TemporaryFolder folder;
    const auto mainBundle = placeHelper(folder.path(), {});
    // The registry starts empty and stays so whatever it answers, which lets the helper see that
    // the source is still missing after the call.
    CountingRegistry registry({}, status);
    platform::MemoryLogSink log;
    InputSourceHelper::run(mainBundle, registry, log);
    // One call for each run means that a failure is logged and not retried.
    EXPECT_EQ(registry.calls, 1);
    EXPECT_EQ(log.records(), std::vector<LogRecord>({{fallbackSubsystem, "input-source",
                                                      LogLevel::error, failedMessage(status)}}));
  }
}

TEST(InputSourceHelperTests, HelperIdentifierOnlyNamesTheLogSubsystem) {
  TemporaryFolder folder;
  // The helper is given the input method's own identifier. The registered path must still be the
  // outer bundle's, and the only difference from the plain case is the subsystem in the log
  // record.
  const auto mainBundle =
      placeHelper(folder.path(), {.helperIdentifier = std::string(inputMethodIdentifier)});
  platform::MemoryInputSourceRegistry registry;
  platform::MemoryLogSink log;
  InputSourceHelper::run(mainBundle, registry, log);
  EXPECT_EQ(
      registry.sources(),
      std::vector<InputSource>({{inputMethodIdentifier, inputMethodURL(folder.path()), false}}));
  EXPECT_EQ(log.records(), std::vector<LogRecord>({{inputMethodIdentifier, "input-source",
                                                    LogLevel::notice, registeredMessage}}));

  TemporaryFolder outside;
  // The registry already lists the input method from the run above. The message about placement is
  // still expected, so the check of the folder must come before an already registered source can
  // end the run silently.
  const auto misplaced = placeHelper(
      outside.path(), {.inputMethods = "input methods", .helperIdentifier = helperIdentifier});
  platform::MemoryLogSink misplacedLog;
  InputSourceHelper::run(misplaced, registry, misplacedLog);
  EXPECT_EQ(misplacedLog.records(), std::vector<LogRecord>({{helperIdentifier, "input-source",
                                                             LogLevel::notice, notPlacedMessage}}));
}

}  // namespace
}  // namespace yorune
