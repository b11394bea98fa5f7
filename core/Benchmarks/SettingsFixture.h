#pragma once

// A full settings file, the same for every benchmark that reads, writes, merges or repairs one.

#include <string>

#include "YoruneDomain/Settings/Settings.h"

namespace yorune::bench {

/// A record that uses everything: every option away from its default where it can be, a
/// keymap of 300 bindings (the 78 standard ones and 222 of the user's), 200 correction rules,
/// 200 symbol rules, 100 romaji rules, 100 macros, 200 user words, 100 English terms, 20
/// launcher commands, 3 themes (one selected) and the 35 default profile rules. It is valid, so
/// clamping leaves it as it is. Built once.
const Settings& fullSettings();

/// `fullSettings()` as the settings file holds it: pretty-printed JSON with sorted keys
/// (about 129 KB). Built once.
const std::string& fullSettingsText();

}  // namespace yorune::bench
