/*
 * Registers the input method around this helper again when it has dropped out of the system's
 * input sources. The helper's own place leads to the enclosing bundle and its identifier, and the
 * registry is changed only if it lists nothing under that identifier. The outcome goes to the log
 * alone, so callers get no result back.
 */
#include "YoruneInputSourceHelper/InputSourceHelper.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#ifndef YORUNE_LOG_SUBSYSTEM_PREFIX
#error "YORUNE_LOG_SUBSYSTEM_PREFIX names the maker's reverse domain; the build defines it"
#endif

namespace yorune {

namespace {

constexpr std::string_view fallbackSubsystem =
    YORUNE_LOG_SUBSYSTEM_PREFIX ".inputmethod.Yorune.InputSourceHelper";

platform::Logger makeLogger(const platform::Bundle& mainBundle, platform::LogSink& log) {
  return platform::Logger(mainBundle.bundleIdentifier().value_or(std::string(fallbackSubsystem)),
                          "input-source", log);
}

// The helper lies three folders inside the input method: "<name>.app/Contents/<any>/<helper>".
std::optional<std::filesystem::path> installedInputMethod(const platform::Bundle& mainBundle) {
  // For "Input Methods/A.app/Contents/B/C.app" the three steps lead to B, Contents and A.app.
  const std::filesystem::path url =
      mainBundle.bundleURL().parent_path().parent_path().parent_path();
  if (url.extension() != ".app") return std::nullopt;
  // Only the folder's name is compared, so the user's Library and the system-wide one both pass.
  if (url.parent_path().filename() != "Input Methods") return std::nullopt;
  return url;
}

bool isRegistered(std::string_view bundleIdentifier, platform::InputSourceRegistry& inputSources) {
  // Disabled sources count: the user turned them off, they did not drop out.
  const auto sources = inputSources.createInputSourceList(
      {.bundleID = std::string(bundleIdentifier)}, /*includeAllInstalled=*/true);
  // A list that could not be made counts as not registered, so run() goes on to register.
  return sources && !sources->empty();
}

}  // namespace

void InputSourceHelper::run() {
  InputSourceHelper::run(platform::Bundle::main(), platform::systemInputSources(),
                         platform::systemLog());
}

void InputSourceHelper::run(const platform::Bundle& mainBundle,
                            platform::InputSourceRegistry& inputSources, platform::LogSink& log) {
  const platform::Logger logger = makeLogger(mainBundle, log);
  const auto url = installedInputMethod(mainBundle);
  // Each step is empty if the one before it was, so an identifier implies a url and *url below has
  // a value.
  const auto bundle = url ? platform::Bundle::at(*url) : std::nullopt;
  const auto identifier = bundle ? bundle->bundleIdentifier() : std::nullopt;
  if (!identifier) {
    logger.log("入力メソッドの置き場所(Input Methods)に入っていないので，登録しません");
    return;
  }
  if (isRegistered(*identifier, inputSources)) return;
  const platform::OSStatus status = inputSources.registerInputSource(*url);
  // A status of noErr is not taken as proof; the source must also be listed now. Otherwise the
  // error line is logged, possibly with status 0.
  if (status == platform::noErr && isRegistered(*identifier, inputSources)) {
    logger.log("入力ソースから外れていたので，登録し直しました");
    return;
  }
  logger.error("入力ソースから外れていたので登録し直そうとしましたが，失敗しました(%{public}d)",
               status);
}

}  // namespace yorune
