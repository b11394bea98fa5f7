#include "YoruneDomain/Sync/SettingsCoding.h"

#include <cmath>
#include <utility>
#include <vector>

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

void requireWritableText(std::string_view text) {
  if (!text::isValidUTF8(text)) {
    throw EncodingError("JSON text cannot hold a string that is not valid UTF-8");
  }
}

// What the JSON writer would refuse, found without writing any text: a value built in code can
// hold a NaN, an infinity or broken UTF-8, which no file can. The walk keeps its own stack, since
// a carried-over member may nest hundreds of levels deep.
void requireWritable(const JSONValue& root) {
  std::vector<const JSONValue*> pending{&root};
  while (!pending.empty()) {
    const JSONValue& value = *pending.back();
    pending.pop_back();
    switch (value.kind()) {
      case JSONValue::Kind::number:
        if (!std::isfinite(*value.numberValue())) {
          throw EncodingError("JSON text cannot hold a NaN or infinite number");
        }
        break;
      case JSONValue::Kind::string:
        requireWritableText(*value.stringValue());
        break;
      case JSONValue::Kind::array:
        for (const JSONValue& element : *value.arrayValue()) pending.push_back(&element);
        break;
      case JSONValue::Kind::object:
        for (const auto& [key, member] : *value.objectValue()) {
          requireWritableText(key);
          pending.push_back(&member);
        }
        break;
      case JSONValue::Kind::boolean:
      case JSONValue::Kind::null:
        break;
    }
  }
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
  if (!hasLegacyKeys(object)) return Settings::decode(object);
  SettingsObject folded = object;
  LegacyKeySettings::upgrade(folded);
  return Settings::decode(folded);
}

std::string SettingsCoding::encode(const Settings& settings) {
  return settings.encode().prettyText();
}

SettingsObject SettingsCoding::object(const Settings& settings) {
  JSONValue encoded = settings.encode();
  requireWritable(encoded);
  SettingsObject* members = encoded.objectValue();
  if (members == nullptr) fail(CodingError::notSettings);
  return std::move(*members);
}

}  // namespace yorune
