#pragma once

#include <string>

#include "Platform/Bundle.h"

/// Who the updater is, read from its own bundle once, on first use.
namespace yorune::updater::UpdaterIdentity {

/// The identity worked out from one bundle.
struct Values {
  /// The bundle identifier, else the maker's reverse domain + ".inputmethod.Yorune.Updater".
  std::string subsystem;
  /// "CFBundleDisplayName" when it is text, else "Yorune IME Updater".
  std::string displayName;
  /// "CFBundleShortVersionString" when it is text, else empty.
  std::string version;

  bool operator==(const Values&) const = default;
};

/// The identity a program in `bundle` has.
Values of(const platform::Bundle& bundle);

/// The log subsystem of every logger of the program.
const std::string& subsystem();
/// The title of the progress panel.
const std::string& displayName();
/// The installed version text, unparsed; empty when the bundle names none.
const std::string& version();

}  // namespace yorune::updater::UpdaterIdentity
