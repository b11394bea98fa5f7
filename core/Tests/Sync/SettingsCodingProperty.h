#pragma once

// The property the settings file coding holds for any bytes, shared by the corpus test and the
// fuzzing target: reading either gives settings or fails in one of the two documented ways, and
// settings once read are a fixed point of writing and reading.

#include <optional>
#include <string>
#include <string_view>

#include "YoruneDomain/Sync/SettingsCoding.h"

namespace yorune::test {

/// What broke the property for these bytes, or none when it holds; `read` tells whether the
/// bytes gave settings. An exception other than the parser's `DecodingError` and `notSettings`
/// passes through to the caller.
inline std::optional<std::string> settingsCodingViolation(std::string_view bytes,
                                                          bool* read = nullptr) {
  if (read != nullptr) *read = false;
  Settings decoded;
  try {
    decoded = SettingsCoding::decode(bytes);
  } catch (const DecodingError&) {
    return std::nullopt;
  } catch (const CodedError<SettingsCoding::CodingError>& error) {
    if (error.code() == SettingsCoding::CodingError::notSettings) return std::nullopt;
    return "an unknown coding error";
  }
  if (read != nullptr) *read = true;
  const std::string written = SettingsCoding::encode(decoded);
  const Settings reread = SettingsCoding::decode(written);
  if (!(reread == decoded)) return "the written file reads as other settings";
  if (SettingsCoding::encode(reread) != written) return "writing again gives other bytes";
  return std::nullopt;
}

}  // namespace yorune::test
