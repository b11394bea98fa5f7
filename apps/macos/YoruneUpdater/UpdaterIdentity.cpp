/*
 * Works out the program's log subsystem, display name and version text from a bundle, with a
 * fallback for each value the bundle lacks.
 */
#include "YoruneUpdater/UpdaterIdentity.h"

#include <string_view>

#ifndef YORUNE_LOG_SUBSYSTEM_PREFIX
#error "YORUNE_LOG_SUBSYSTEM_PREFIX names the maker's reverse domain; the build defines it"
#endif

namespace yorune::updater {

namespace {

// Adjacent literals are joined, so the macro must be a quoted string: "org.example" gives
// "org.example.inputmethod.Yorune.Updater".
constexpr std::string_view fallbackSubsystem =
    YORUNE_LOG_SUBSYSTEM_PREFIX ".inputmethod.Yorune.Updater";

// The static local is filled once, even with several threads calling, and lives until exit, so the
// references handed out below stay valid.
const UpdaterIdentity::Values& mainValues() {
  static const UpdaterIdentity::Values values = UpdaterIdentity::of(platform::Bundle::main());
  return values;
}

}  // namespace

UpdaterIdentity::Values UpdaterIdentity::of(const platform::Bundle& bundle) {
  return {
      .subsystem = bundle.bundleIdentifier().value_or(std::string(fallbackSubsystem)),
      .displayName = bundle.string("CFBundleDisplayName").value_or("Yorune IME Updater"),
      .version = bundle.string("CFBundleShortVersionString").value_or(""),
  };
}

const std::string& UpdaterIdentity::subsystem() { return mainValues().subsystem; }
const std::string& UpdaterIdentity::displayName() { return mainValues().displayName; }
const std::string& UpdaterIdentity::version() { return mainValues().version; }

}  // namespace yorune::updater
