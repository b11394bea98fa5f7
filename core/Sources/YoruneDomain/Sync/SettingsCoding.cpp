#include "YoruneDomain/Sync/SettingsCoding.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Support/JSONValue.h"
#include "YoruneDomain/Support/Text.h"
#include "YoruneDomain/Sync/LegacyKeySettings.h"
#include "YoruneDomain/Sync/SettingsSchema.h"

namespace yorune {

namespace {

[[noreturn]] void fail(SettingsCoding::CodingError error) {
  throw CodedError<SettingsCoding::CodingError>(error);
}

bool hasLegacyKeys(const SettingsObject& object) {
  return object.contains(LegacyKeySettings::conversionKeysField) ||
         object.contains(LegacyKeySettings::modeKeysField);
}

// Most keys and texts of a settings document are ASCII, which is UTF-8 as it stands.
bool isASCII(std::string_view text) {
  std::uint64_t bits = 0;
  std::size_t at = 0;
  for (; at + sizeof bits <= text.size(); at += sizeof bits) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + at, sizeof word);
    bits |= word;
  }
  for (; at < text.size(); ++at) bits |= static_cast<unsigned char>(text[at]);
  return (bits & 0x8080808080808080u) == 0;
}

void requireWritableText(std::string_view text) {
  if (!isASCII(text) && !text::isValidUTF8(text)) {
    throw EncodingError("JSON text cannot hold a string that is not valid UTF-8");
  }
}

// What the JSON writer would refuse, found without writing any text: a value built in code can
// hold a NaN, an infinity or broken UTF-8, which no file can. Scalars are checked where they
// stand and only containers wait on the walk's own stack, since a carried-over member may nest
// hundreds of levels deep.
void requireWritable(const JSONValue& value, std::vector<const JSONValue*>& containers) {
  const auto visit = [&containers](const JSONValue& next) {
    switch (next.kind()) {
      case JSONValue::Kind::number:
        if (!std::isfinite(*next.numberValue())) {
          throw EncodingError("JSON text cannot hold a NaN or infinite number");
        }
        break;
      case JSONValue::Kind::string:
        requireWritableText(*next.stringValue());
        break;
      case JSONValue::Kind::array:
      case JSONValue::Kind::object:
        containers.push_back(&next);
        break;
      case JSONValue::Kind::boolean:
      case JSONValue::Kind::null:
        break;
    }
  };
  visit(value);
  while (!containers.empty()) {
    const JSONValue& next = *containers.back();
    containers.pop_back();
    if (const JSONValue::Array* elements = next.arrayValue()) {
      for (const JSONValue& element : *elements) visit(element);
    } else {
      for (const auto& [key, member] : *next.objectValue()) {
        requireWritableText(key);
        visit(member);
      }
    }
  }
}

void requireWritable(const SettingsObject& object) {
  std::vector<const JSONValue*> containers;
  for (const auto& [key, value] : object) {
    requireWritableText(key);
    requireWritable(value, containers);
  }
}

// MARK: Writing

constexpr std::size_t kMaximumFileBytes =
    static_cast<std::size_t>(DefaultSettings::maximumSettingsFileBytes);

// How many bytes the pretty form adds to the compact one: a line break and indentation before
// every element and member and before each closing bracket, and a space after every colon. The
// count stops once it passes `limit`.
std::size_t prettyBytesBeyondCompact(const JSONValue& root, std::size_t limit) {
  struct Pending {
    const JSONValue* value;
    std::size_t depth;
  };
  std::size_t added = 0;
  std::vector<Pending> pending{{&root, 0}};
  while (!pending.empty() && added <= limit) {
    const auto [value, depth] = pending.back();
    pending.pop_back();
    std::size_t children = 0;
    if (const JSONValue::Array* elements = value->arrayValue()) {
      children = elements->size();
      for (const JSONValue& element : *elements) pending.push_back({&element, depth + 1});
    } else if (const JSONValue::Object* members = value->objectValue()) {
      children = members->size();
      added += children;
      for (const auto& member : *members) pending.push_back({&member.second, depth + 1});
    }
    if (children > 0) added += children * (1 + 2 * (depth + 1)) + 1 + 2 * depth;
  }
  return added;
}

}  // namespace

Settings SettingsCoding::decode(std::string_view bytes) {
  JSONValue document = JSONValue::parse(bytes);
  SettingsObject* object = document.objectValue();
  if (object == nullptr) fail(CodingError::notSettings);
  SettingsSchema::migrate(*object);
  // The parsed document is this call's own, so the legacy keys fold in place; and what the parser
  // produced is always writable, so the reader takes it directly.
  LegacyKeySettings::upgrade(*object);
  return Settings::decode(*object);
}

Settings SettingsCoding::settings(const SettingsObject& object) {
  requireWritable(object);
  if (!hasLegacyKeys(object)) return Settings::decode(object);
  SettingsObject folded = object;
  LegacyKeySettings::upgrade(folded);
  return Settings::decode(folded);
}

std::string SettingsCoding::encode(const Settings& settings) {
  const JSONValue encoded = settings.encode();
  // A file read within the size limit must not be written back past it by indentation alone
  // (arrays nested hundreds deep grow by their depth on every line): past the limit the file is
  // compact. The choice depends on the value alone, so equal values give identical bytes, and the
  // pretty text is never built when its indentation alone passes the limit.
  if (prettyBytesBeyondCompact(encoded, kMaximumFileBytes) <= kMaximumFileBytes) {
    std::string pretty = encoded.prettyText();
    if (pretty.size() <= kMaximumFileBytes) return pretty;
  }
  return encoded.compactText();
}

SettingsObject SettingsCoding::object(const Settings& settings) {
  JSONValue encoded = settings.encode();
  SettingsObject* members = encoded.objectValue();
  if (members == nullptr) fail(CodingError::notSettings);
  requireWritable(*members);
  return std::move(*members);
}

}  // namespace yorune
