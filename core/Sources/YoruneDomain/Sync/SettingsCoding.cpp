#include "YoruneDomain/Sync/SettingsCoding.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Settings/Keymap.h"
#include "YoruneDomain/Support/Decoding.h"
#include "YoruneDomain/Support/JSONMemberText.h"
#include "YoruneDomain/Support/JSONValue.h"
#include "YoruneDomain/Support/JSONWriter.h"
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

// MARK: Carried-over members

// A member the reader keeps as it is, in `unknownFields`: neither an option nor the version.
bool isCarriedOver(std::string_view key) {
  return !Settings::fieldNames().contains(key) &&
         !text::canonicallyEqual(key, SettingsSchema::versionKey);
}

constexpr std::string_view kKeymapKey = "keymap";

// Copying a value builds it anew block by block on the heap, several times what parsing its text
// costs once it holds more than a few hundred values; such a member is parsed again on its own
// instead.
constexpr std::size_t kValuesWorthParsingApart = 1024;

// A keymap element of this many values is parsed apart once the keymap's elements hold many
// values together: a binding holds four.
constexpr std::size_t kElementValuesWorthParsingApart = 64;

// The values `value` holds, itself included, counted up to `limit`. `pending` is the walk's own
// stack, handed in so that one serves many values.
std::size_t countedValues(const JSONValue& value, std::size_t limit,
                          std::vector<const JSONValue*>& pending) {
  std::size_t counted = 1;
  pending.assign(1, &value);
  while (!pending.empty()) {
    const JSONValue& next = *pending.back();
    pending.pop_back();
    if (const JSONValue::Array* elements = next.arrayValue()) {
      counted += elements->size();
      if (counted >= limit) return limit;
      for (const JSONValue& element : *elements) pending.push_back(&element);
    } else if (const JSONValue::Object* members = next.objectValue()) {
      counted += members->size();
      if (counted >= limit) return limit;
      for (const auto& member : *members) pending.push_back(&member.second);
    }
  }
  return counted;
}

bool holdsManyValues(const JSONValue& value, std::vector<const JSONValue*>& pending,
                     std::size_t many = kValuesWorthParsingApart) {
  return countedValues(value, many, pending) >= many;
}

// The keymap carries each element that is no binding in its unknown entries.
bool isKeymap(std::string_view key) { return text::canonicallyEqual(key, kKeymapKey); }

// Whether the keymap's elements are worth parsing apart: one of them holds many values, or those
// that hold more than bindings do hold many together (thousands of elements nested hundreds deep
// each, say), which copying would build anew block by block.
bool holdsLargeElements(const JSONValue& value, std::vector<const JSONValue*>& pending) {
  const JSONValue::Array* elements = value.arrayValue();
  if (elements == nullptr) return false;
  std::size_t together = 0;
  for (const JSONValue& element : *elements) {
    const std::size_t counted = countedValues(element, kValuesWorthParsingApart, pending);
    if (counted < kElementValuesWorthParsingApart) continue;
    together += counted;
    if (together >= kValuesWorthParsingApart) return true;
  }
  return false;
}

bool carriesManyValues(const SettingsObject& object) {
  std::vector<const JSONValue*> pending;
  for (const auto& [key, value] : object) {
    if (isCarriedOver(key) ? holdsManyValues(value, pending)
                           : isKeymap(key) && holdsLargeElements(value, pending)) {
      return true;
    }
  }
  return false;
}

// A value to be parsed again from its text once the document is released.
struct ParsedApart {
  JSONValue* value;
  std::string_view text;
};

// The reader keeps no more of the keymap's elements that are no binding than this, the first
// ones: whatever the steps add, the keymap is clamped to that many elements in all.
constexpr auto kKeptUnknownElements =
    static_cast<std::size_t>(DefaultSettings::maximumKeymapEntries);

bool isBinding(const JSONValue& element) {
  return element.objectValue() != nullptr &&
         decoding::attempt([&] { return KeymapEntry::decode(element); }).has_value();
}

// The keymap `value`, whose elements have the texts `texts`, as an array of its own in `target`: an
// element of more values than a binding holds left to be parsed again (in `pending`), the rest
// copied. An element that is no binding past the first `kKeptUnknownElements` of them is null
// instead, which reads as no binding all the same and is dropped by the reader as it would have
// been. False when the text cannot be matched to the elements.
bool elementsApart(const JSONValue& value,
                   const std::optional<std::vector<std::string_view>>& texts, JSONValue& target,
                   std::vector<ParsedApart>& pending, std::vector<const JSONValue*>& walk) {
  const JSONValue::Array& elements = *value.arrayValue();
  if (!texts || texts->size() != elements.size()) return false;
  std::vector<bool> large(elements.size());
  JSONValue::Array copied;
  copied.reserve(elements.size());
  std::size_t unknown = 0;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (!isBinding(elements[i]) && ++unknown > kKeptUnknownElements) {
      copied.emplace_back();
      continue;
    }
    large[i] = holdsManyValues(elements[i], walk, kElementValuesWorthParsingApart);
    copied.push_back(large[i] ? JSONValue() : elements[i]);
  }
  target = JSONValue::array(std::move(copied));
  JSONValue::Array& placed = *target.arrayValue();
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (large[i]) pending.push_back({&placed[i], (*texts)[i]});
  }
  return true;
}

// The members of the parsed `document` of `bytes` as an object of values of their own: a large
// member, or an element of a keymap of large elements, parsed again from its text, so that it owns
// its memory without being copied node by node, and the rest copied. The document is released
// before the large values are parsed, so that they take its memory again. None when the text cannot
// be matched to the members; the document is then as it was.
std::optional<SettingsObject> membersApart(std::string_view bytes, JSONValue& document) {
  const SettingsObject& root = *std::as_const(document).objectValue();
  // The keymap's elements are found in the same pass, in case they are parsed apart.
  const std::optional<std::vector<JSONMemberText>> texts = jsonMemberTexts(bytes, isKeymap);
  if (!texts) return std::nullopt;
  // Of a key read more than once (canonically equivalent spellings included) the parser keeps the
  // last value, as this does.
  std::vector<const JSONMemberText*> valueTexts(root.size());
  for (const JSONMemberText& member : *texts) {
    const auto found = root.find(member.key);
    if (found == root.end()) return std::nullopt;
    valueTexts[static_cast<std::size_t>(found - root.begin())] = &member;
  }
  SettingsObject apart;
  // Room for every member, so that none moves while the values to parse apart are found.
  apart.reserve(root.size());
  std::vector<ParsedApart> parsedApart;
  std::vector<const JSONValue*> walk;
  std::size_t index = 0;
  for (const auto& [key, value] : root) {
    JSONValue& member = apart.appendReadMember(std::string_view(key));
    if (valueTexts[index] == nullptr) return std::nullopt;
    const JSONMemberText& text = *valueTexts[index++];
    if (isKeymap(key) && holdsLargeElements(value, walk)) {
      if (!elementsApart(value, text.elements, member, parsedApart, walk)) return std::nullopt;
    } else if (holdsManyValues(value, walk)) {
      parsedApart.push_back({&member, text.value});
    } else {
      member = value;
    }
  }
  document = JSONValue();
  try {
    for (const ParsedApart& pending : parsedApart) *pending.value = JSONValue::parse(pending.text);
  } catch (const DecodingError&) {
    // A member text that does not read as the document did: the whole document is read again.
    document = JSONValue::parse(bytes);
    return std::nullopt;
  }
  return apart;
}

// MARK: Writing

constexpr std::size_t kMaximumFileBytes =
    static_cast<std::size_t>(DefaultSettings::maximumSettingsFileBytes);

}  // namespace

Settings SettingsCoding::decode(std::string_view bytes) {
  JSONValue document = JSONValue::parse(bytes);
  // Read through a const view, the parsed document stays untouched and is released with its
  // chunks, without a walk over its values.
  const SettingsObject* root = std::as_const(document).objectValue();
  if (root == nullptr) fail(CodingError::notSettings);
  if (carriesManyValues(*root)) {
    if (std::optional<SettingsObject> apart = membersApart(bytes, document)) {
      SettingsSchema::migrate(*apart);
      LegacyKeySettings::upgrade(*apart);
      // What the settings carry is taken out of the members parsed apart, not copied.
      return Settings::decode(std::move(*apart));
    }
  }
  SettingsObject* object = document.objectValue();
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
  const Settings::EncodedView encoded(settings);
  const JSONViewText text(encoded.view());
  // A file read within the size limit must not be written back past it by indentation alone
  // (arrays nested hundreds deep grow by their depth on every line): past the limit the file is
  // compact. The choice depends on the value alone, so equal values give identical bytes.
  if (text.prettySize() <= kMaximumFileBytes) return text.prettyText();
  if (text.compactSize() <= kMaximumFileBytes) return text.compactText();
  // Whole numbers and escaped control characters can take more bytes than the text they were
  // read from; a file the reader would refuse is never written, so the old one stays.
  throw EncodingError("The settings file would take " + std::to_string(text.compactSize()) +
                      " bytes, past the limit of " + std::to_string(kMaximumFileBytes) + " bytes");
}

SettingsObject SettingsCoding::object(const Settings& settings) {
  JSONValue encoded = settings.encode();
  SettingsObject* members = encoded.objectValue();
  if (members == nullptr) fail(CodingError::notSettings);
  requireWritable(*members);
  return std::move(*members);
}

}  // namespace yorune
