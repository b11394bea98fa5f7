#pragma once

// The settings document while migrations and the sync merge work on it: settings key to its
// JSON value.

#include "YoruneDomain/Support/JSONValue.h"

namespace yorune {

using SettingsObject = JSONValue::Object;

}  // namespace yorune
