#pragma once

// The settings file: its bytes read into one validated `Settings` value, on the way through the
// schema migrations, and a `Settings` value written back as bytes.

#include <array>
#include <string>
#include <string_view>

#include "YoruneDomain/Settings/Settings.h"
#include "YoruneDomain/Support/DecodingError.h"
#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Sync/SettingsObject.h"

namespace yorune::SettingsCoding {

enum class CodingError {
  /// The top-level JSON value is not an object.
  notSettings,
};

constexpr std::array<std::string_view, 1> caseNames(CodingError) { return {"notSettings"}; }

/// The settings a file holds, brought up to the current schema, with legacy key settings folded
/// into the keymap, read tolerantly and clamped. Throws `DecodingError` (the parser's) for bytes
/// that are not one JSON document, and `CodedError<CodingError>` `notSettings` when the
/// document is not an object; nothing inside the object is an error.
Settings decode(std::string_view bytes);

/// The settings an object holds, without schema migration but with legacy key settings folded
/// (also when "schemaVersion" is 22 or more), read from the object itself: a whole number with
/// a zero fraction (5.0) reads as an integer option, any other fraction does not. Throws
/// `EncodingError` for what no file can hold, anywhere in the object (a NaN or infinite number,
/// a text or key that is not valid UTF-8), as writing the object out would; nothing else fails.
Settings settings(const SettingsObject& object);

/// The file's bytes: pretty-printed JSON with sorted keys, or compact JSON with sorted keys when
/// the pretty text would pass `DefaultSettings::maximumSettingsFileBytes` (as indentation alone
/// does for arrays nested hundreds deep). Equal values give identical bytes. What the settings
/// carry is written where it lies, never copied. Throws `EncodingError` for a NaN or infinite
/// number or a text that is not valid UTF-8, and, naming both sizes in bytes, when even the
/// compact text would pass that size: whole numbers are written in full and control characters
/// as \u00xx escapes, so a file read within it can grow past it, and a file the reader refuses
/// is never written.
std::string encode(const Settings& settings);

/// The settings as an object: the option keys (without "customThemeID" when no custom theme is
/// selected), "schemaVersion" and the carried-over keys. Throws `EncodingError` for what no file
/// can hold, as `encode` does; the size of the file it would make is no error.
SettingsObject object(const Settings& settings);

}  // namespace yorune::SettingsCoding
