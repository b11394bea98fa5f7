/*
 * Decides which stored launcher commands a reading offers, and checks, stores and compares those
 * commands. `LauncherCommands::matching` compares the readings first and asks `isValid` last,
 * which in turn hands the target to `isValidTarget`. Decoding does not validate, so an invalid
 * command can be loaded, kept in a list and written back, yet is not offered. Equality and the
 * hash have to treat each text alike, so a change to one needs the same change in the other.
 */
#include "YoruneDomain/Settings/LauncherCommand.h"

#include <algorithm>
#include <cstdint>

#include "YoruneDomain/Dictionary/ReadingNormalization.h"
#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Support/Decoding.h"
#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/HashCombine.h"
#include "YoruneDomain/Support/StoredText.h"
#include "YoruneDomain/Support/Text.h"
#include "YoruneDomain/Support/WebAddress.h"

namespace yorune {
namespace {

// The title trim removes space separators and tabs scalar by scalar from both ends; what is left
// is empty exactly when every scalar is one of them.
bool hasVisibleTitle(std::string_view title) {
  std::size_t offset = 0;
  while (offset < title.size()) {
    // Moves `offset` past the scalar it reads; nothing else advances the loop.
    const char32_t scalar = text::decodeScalar(title, offset);
    if (scalar != U'\t' && !text::isSpaceSeparator(scalar)) return true;
  }
  return false;
}

// ASCII bytes are judged directly, without decoding. Other scalars have to be decoded, because the
// controls U+0080 to U+009F take two bytes in UTF-8: U+0085 is C2 85.
bool hasControlScalar(std::string_view text) {
  std::size_t offset = 0;
  while (offset < text.size()) {
    const unsigned char byte = static_cast<unsigned char>(text[offset]);
    if (byte < 0x80) {
      if (byte < 0x20 || byte == 0x7F) return true;
      ++offset;
      continue;
    }
    if (text::isControl(text::decodeScalar(text, offset))) return true;
  }
  return false;
}

// Changes only "A" to "Z", so "HTTPS" becomes "https"; the bytes of a non-ASCII scalar lie outside
// that range and stay as they are.
std::string asciiLowercased(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

}  // namespace

bool LauncherCommand::isValid() const {
  if (!isUUIDText(id)) return false;
  // Only the success of the normalisation counts here; the stored reading is left as it was
  // entered, which is why `matching` normalises it again.
  if (!ReadingNormalization::normalized(reading)) return false;
  if (!hasVisibleTitle(title)) return false;
  if (text::count(title) > DefaultSettings::maximumCommandTitleLength || hasTabOrLineBreak(title)) {
    return false;
  }
  return isValidTarget(target, kind);
}

bool LauncherCommand::isValidTarget(std::string_view target, Kind kind) {
  if (target.empty() || text::count(target) > DefaultSettings::maximumCommandTargetLength) {
    return false;
  }
  if (hasControlScalar(target)) return false;
  switch (kind) {
    case Kind::openApplication:
    case Kind::openFile:
    case Kind::runShortcut:
      return true;
    case Kind::openURL:
      break;
  }
  // An address that cannot be read ends the test before its scheme is looked at. The scheme is
  // lowercased for the lookup, so one written "HTTPS" is sought as "https".
  const auto address = readWebAddress(target);
  return address && DefaultSettings::commandURLSchemes().contains(asciiLowercased(address->scheme));
}

std::string LauncherCommand::candidateText() const {
  return std::string(DefaultSettings::commandCandidateMark) + title;
}

std::string LauncherCommand::titleOfCandidateText(std::string_view text) {
  const std::string_view mark = DefaultSettings::commandCandidateMark;
  if (!text::hasPrefix(text, mark)) return std::string(text);
  // The mark is measured in characters because `dropFirst` counts characters: "▶ " is 2 characters
  // but 4 bytes, so its byte size would cut two characters off the title. Only one mark is
  // dropped, so a title that itself begins with "▶ " comes back whole.
  return std::string(text::dropFirst(text, text::characterCount(mark)));
}

LauncherCommand LauncherCommand::decode(const JSONValue& value, FunctionRef<std::string()> makeID) {
  const decoding::Record record(value);
  LauncherCommand command;
  command.reading = record.string("reading");
  command.title = record.string("title");
  command.kind = record.enumeration<Kind>("kind", "Kind");
  command.target = record.string("target");
  std::optional<std::string> id = record.optionalString("id");
  // `makeID` runs only when the record has no identifier. With the random default, decoding such a
  // record twice gives two commands that are not equal, until one is encoded with its new `id`.
  command.id = id ? std::move(*id) : makeID();
  command.isEnabled = record.optionalBoolean("isEnabled").value_or(true);
  return command;
}

JSONValue LauncherCommand::encode() const {
  return decoding::ObjectBuilder()
      .set("id", id)
      .set("reading", reading)
      .set("title", title)
      .set("kind", kind)
      .set("target", target)
      .set("isEnabled", isEnabled)
      .build();
}

bool LauncherCommand::operator==(const LauncherCommand& other) const {
  return id == other.id && text::canonicallyEqual(reading, other.reading) &&
         text::canonicallyEqual(title, other.title) && kind == other.kind &&
         text::canonicallyEqual(target, other.target) && isEnabled == other.isEnabled;
}

std::ostream& operator<<(std::ostream& out, LauncherCommand::Kind kind) {
  return out << "LauncherCommand.Kind." << name(kind);
}

std::string description(const LauncherCommand& command) {
  return "LauncherCommand(readingLength: " + std::to_string(text::characterCount(command.reading)) +
         ", titleLength: " + std::to_string(text::characterCount(command.title)) + ")";
}

std::ostream& operator<<(std::ostream& out, const LauncherCommand& command) {
  return out << description(command);
}

std::vector<LauncherCommand> LauncherCommands::matching(std::string_view reading,
                                                        std::span<const LauncherCommand> commands) {
  std::vector<LauncherCommand> result;
  for (const LauncherCommand& command : commands) {
    // The cheap tests first; all three must hold, so their order does not change the result.
    if (!command.isEnabled) continue;
    // A stored reading that does not normalise matches nothing, whatever `reading` is.
    const auto normalized = ReadingNormalization::normalized(command.reading);
    if (!normalized || !text::canonicallyEqual(*normalized, reading)) continue;
    if (command.isValid()) result.push_back(command);
  }
  return result;
}

}  // namespace yorune

// Equal commands must hash alike. `id` is compared byte for byte, so a plain string hash fits it;
// the other texts are compared canonically and need `canonicalHash`, or two spellings of one text
// would be equal with different hashes.
std::size_t std::hash<yorune::LauncherCommand>::operator()(
    const yorune::LauncherCommand& command) const noexcept {
  std::size_t seed = std::hash<std::string>{}(command.id);
  for (const std::string* text : {&command.reading, &command.title, &command.target}) {
    yorune::hashCombine(seed, yorune::text::canonicalHash(*text));
  }
  // Packs both values into one number with no overlap: `openFile` is 2, giving 5 when enabled and
  // 4 when disabled.
  yorune::hashCombine(seed,
                      static_cast<std::size_t>(command.kind) * 2 + (command.isEnabled ? 1 : 0));
  return seed;
}
