// The settings document: the tolerant reader, the writer and the option keys, all expanded from
// the one field table.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "YoruneDomain/Settings/Settings.h"
#include "YoruneDomain/Support/Decoding.h"
#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

// MARK: Reading one option

// Each reader stores a value only when the JSON value decodes as the option's type and reports
// whether it did; otherwise the field keeps what it had. Null and mistyped values read as
// nothing.

bool readOption(const JSONValue& value, bool& field) {
  const bool* decoded = value.boolValue();
  if (decoded == nullptr) return false;
  field = *decoded;
  return true;
}

// Whole numbers within 64 bits only: 7.5 and 1e19 read as nothing.
bool readOption(const JSONValue& value, std::int64_t& field) {
  const std::optional<std::int64_t> decoded = value.integerValue();
  if (!decoded) return false;
  field = *decoded;
  return true;
}

bool readOption(const JSONValue& value, double& field) {
  const double* decoded = value.numberValue();
  if (decoded == nullptr) return false;
  field = *decoded;
  return true;
}

template <class E>
requires std::is_enum_v<E>
bool readOption(const JSONValue& value, E& field) {
  const JSONValue::String* text = value.stringValue();
  if (text == nullptr) return false;
  const std::optional<E> decoded = parse<E>(*text);
  if (!decoded) return false;
  field = *decoded;
  return true;
}

// Names of presentations that no longer exist still read, as the owner decides.
bool readOption(const JSONValue& value, CandidatePresentation& field) {
  if (value.stringValue() == nullptr) return false;
  field = decodeCandidatePresentation(value);
  return true;
}

// A missing or null selection leaves the field as it is: the reader never clears it.
bool readOption(const JSONValue& value, std::optional<std::string>& field) {
  const JSONValue::String* text = value.stringValue();
  if (text == nullptr) return false;
  field = *text;
  return true;
}

bool readOption(const JSONValue& value, std::vector<std::string>& field) {
  const JSONValue::Array* elements = value.arrayValue();
  if (elements == nullptr) return false;
  std::vector<std::string> read;
  read.reserve(elements->size());
  for (const JSONValue& element : *elements) {
    if (const JSONValue::String* text = element.stringValue()) read.emplace_back(*text);
  }
  field = std::move(read);
  return true;
}

// A list is read element by element: an element that does not decode is skipped.
template <class T>
bool readOption(const JSONValue& value, std::vector<T>& field) {
  const JSONValue::Array* elements = value.arrayValue();
  if (elements == nullptr) return false;
  std::vector<T> read;
  read.reserve(elements->size());
  for (const JSONValue& element : *elements) {
    try {
      read.push_back(T::decode(element));
    } catch (const DecodingError&) {
    }
  }
  field = std::move(read);
  return true;
}

// A sub-document or the keymap, decoded by its owner.
template <class T>
requires requires(const JSONValue& value) { T::decode(value); }
bool readOption(const JSONValue& value, T& field) {
  try {
    field = T::decode(value);
    return true;
  } catch (const DecodingError&) {
    return false;
  }
}

// Reading an option out of a value the reader may take from: the keymap takes the elements it
// carries, every other option reads as above.
template <class T>
bool takeOption(JSONValue& value, T& field) {
  return readOption(std::as_const(value), field);
}

bool takeOption(JSONValue& value, Keymap& field) {
  try {
    field = Keymap::decode(std::move(value));
    return true;
  } catch (const DecodingError&) {
    return false;
  }
}

// MARK: Writing one option

JSONValue encodeOption(bool value) { return JSONValue::boolean(value); }
JSONValue encodeOption(std::int64_t value) { return JSONValue::number(static_cast<double>(value)); }
JSONValue encodeOption(double value) { return JSONValue::number(value); }

template <class E>
requires std::is_enum_v<E> JSONValue encodeOption(E value) { return decoding::encodeCase(value); }

JSONValue encodeOption(const std::string& value) { return JSONValue::string(value); }

JSONValue encodeOption(const std::vector<std::string>& values) {
  JSONValue::Array array;
  array.reserve(values.size());
  for (const std::string& value : values) array.push_back(JSONValue::string(value));
  return JSONValue::array(std::move(array));
}

template <class T>
JSONValue encodeOption(const std::vector<T>& values) {
  JSONValue::Array array;
  array.reserve(values.size());
  for (const T& value : values) array.push_back(value.encode());
  return JSONValue::array(std::move(array));
}

template <class T>
requires requires(const T& value) { value.encode(); }
JSONValue encodeOption(const T& value) { return value.encode(); }

template <class T>
void writeOption(JSONValue::Object& object, std::string_view key, const T& value) {
  object.appendReadMember(key) = encodeOption(value);
}

// Written only when a theme is selected.
void writeOption(JSONValue::Object& object, std::string_view key,
                 const std::optional<std::string>& value) {
  if (value) object.appendReadMember(key) = encodeOption(*value);
}

// MARK: The option table

enum class Option : std::size_t {
#define YORUNE_SETTINGS_FIELD(name, type, initial) name,
#define YORUNE_SETTINGS_RECORD_FIELD(name, type, initial)
#include "YoruneDomain/Settings/SettingsFields.inc"
#undef YORUNE_SETTINGS_FIELD
#undef YORUNE_SETTINGS_RECORD_FIELD
};

struct OptionCoding {
  std::string_view key;
  Option option;
  bool (*read)(const JSONValue& value, Settings& settings);
  bool (*take)(JSONValue& value, Settings& settings);
  void (*write)(const Settings& settings, JSONValue::Object& object);
};

constexpr OptionCoding kOptions[] = {
#define YORUNE_SETTINGS_FIELD(name, type, initial)                                              \
  {#name, Option::name,                                                                         \
   [](const JSONValue& value, Settings& settings) { return readOption(value, settings.name); }, \
   [](JSONValue& value, Settings& settings) { return takeOption(value, settings.name); },       \
   [](const Settings& settings, JSONValue::Object& object) {                                    \
     writeOption(object, #name, settings.name);                                                 \
   }},
#define YORUNE_SETTINGS_RECORD_FIELD(name, type, initial)
#include "YoruneDomain/Settings/SettingsFields.inc"
#undef YORUNE_SETTINGS_FIELD
#undef YORUNE_SETTINGS_RECORD_FIELD
};

constexpr std::string_view kSchemaVersionKey = "schemaVersion";
constexpr std::int64_t kCurrentSchemaVersion = 21;

// The options by key in byte order, for one binary search per member of a document.
const std::array<const OptionCoding*, std::size(kOptions)>& optionsByKey() {
  static const std::array<const OptionCoding*, std::size(kOptions)> sorted = [] {
    std::array<const OptionCoding*, std::size(kOptions)> options{};
    for (std::size_t i = 0; i < options.size(); ++i) options[i] = &kOptions[i];
    std::sort(options.begin(), options.end(),
              [](const OptionCoding* a, const OptionCoding* b) { return a->key < b->key; });
    return options;
  }();
  return sorted;
}

// The option a document key names; keys compare under canonical equivalence, as the document's
// own keys do, so a key spelt with a compatibility character that normalises to the name is
// the option.
const OptionCoding* option(std::string_view key) {
  const auto& sorted = optionsByKey();
  const auto find = [&sorted](std::string_view name) -> const OptionCoding* {
    const auto found = std::lower_bound(
        sorted.begin(), sorted.end(), name,
        [](const OptionCoding* option, std::string_view name) { return option->key < name; });
    return found != sorted.end() && (*found)->key == name ? *found : nullptr;
  };
  if (text::isNFC(key)) return find(key);
  return find(text::nfc(key));
}

bool isSchemaVersionKey(std::string_view key) {
  return key == kSchemaVersionKey || text::canonicallyEqual(key, kSchemaVersionKey);
}

// A key that neither an option nor the version claims: an option always wins over a carried-over
// member of the same name.
bool isCarriedOver(std::string_view key) {
  return option(key) == nullptr && !isSchemaVersionKey(key);
}

// Every option but `skipped`, and "schemaVersion", in key order.
void writeOptions(const Settings& settings, JSONValue::Object& object,
                  std::optional<Option> skipped) {
  bool wroteVersion = false;
  const auto writeVersion = [&] {
    object.appendReadMember(kSchemaVersionKey) = JSONValue::number(
        static_cast<double>(std::max(settings.schemaVersion, kCurrentSchemaVersion)));
    wroteVersion = true;
  };
  for (const OptionCoding* coding : optionsByKey()) {
    if (!wroteVersion && kSchemaVersionKey < coding->key) writeVersion();
    if (coding->option != skipped) coding->write(settings, object);
  }
  if (!wroteVersion) writeVersion();
}

PredictionDisplay predictionDisplayLike(SuggestionDisplay display) {
  switch (display) {
    case SuggestionDisplay::off:
      return PredictionDisplay::off;
    case SuggestionDisplay::whenLiveConversionOff:
      return PredictionDisplay::whenLiveConversionOff;
    case SuggestionDisplay::always:
      return PredictionDisplay::always;
  }
  return PredictionDisplay::whenLiveConversionOff;
}

// Reads the members of the object, copying what the record carries out of a const one and taking
// it out of any other.
template <class Object>
Settings decodeMembers(Object& object) {
  constexpr bool taking = !std::is_const_v<Object>;
  Settings settings;
  bool readPredictionDisplay = false;
  for (auto& [key, value] : object) {
    if (const OptionCoding* coding = option(key)) {
      bool read = false;
      if constexpr (taking) {
        read = coding->take(value, settings);
      } else {
        read = coding->read(value, settings);
      }
      if (coding->option == Option::predictionDisplay) readPredictionDisplay = read;
    } else if (isSchemaVersionKey(key)) {
      // Versions before the current one are read as the current one: the document has been
      // brought up to it before it reaches the reader.
      if (const std::optional<std::int64_t> version = value.integerValue()) {
        settings.schemaVersion = std::max(*version, kCurrentSchemaVersion);
      }
    } else if constexpr (taking) {
      settings.unknownFields.appendReadMember(key) = std::move(value);
    } else {
      settings.unknownFields.appendReadMember(key) = value;
    }
  }
  settings.unknownFields.sortReadMembers();
  // A document without its own prediction display shows predictions as it shows suggestions.
  if (!readPredictionDisplay) {
    settings.predictionDisplay = predictionDisplayLike(settings.suggestionDisplay);
  }
  std::erase_if(settings.importedDictionaries, [](const ImportedDictionary& dictionary) {
    return !dictionary.hasValidIdentity();
  });
  settings.clampToValidRanges();
  return settings;
}

}  // namespace

const std::set<std::string_view, text::CanonicalLess>& Settings::fieldNames() {
  static const std::set<std::string_view, text::CanonicalLess> names = [] {
    std::set<std::string_view, text::CanonicalLess> keys;
    for (const OptionCoding& option : kOptions) keys.insert(option.key);
    return keys;
  }();
  return names;
}

Settings Settings::decode(const JSONValue& value) { return decode(decoding::object(value)); }

Settings Settings::decode(const JSONValue::Object& object) { return decodeMembers(object); }

Settings Settings::decode(JSONValue::Object&& object) { return decodeMembers(object); }

JSONValue Settings::encode() const {
  JSONValue::Object object;
  object.reserve(std::size(kOptions) + 1 + unknownFields.size());
  // Members go in in key order, so the object needs no sorting unless keys are carried over.
  writeOptions(*this, object, std::nullopt);
  for (const auto& [key, value] : unknownFields) {
    if (isCarriedOver(key)) object.appendReadMember(key) = value;
  }
  object.sortReadMembers();
  return JSONValue::object(std::move(object));
}

Settings::EncodedView::EncodedView(const Settings& settings) {
  options_.reserve(std::size(kOptions));
  writeOptions(settings, options_, Option::keymap);
  bindings_ = settings.keymap.encodeEntries();
  const std::vector<JSONValue>& unknownEntries = settings.keymap.unknownEntries();
  keymap_.reserve(bindings_.size() + unknownEntries.size());
  for (const JSONValue& binding : bindings_) keymap_.push_back(JSONView::value(binding));
  for (const JSONValue& element : unknownEntries) keymap_.push_back(JSONView::value(element));

  members_.reserve(options_.size() + 1 + settings.unknownFields.size());
  for (const auto& [key, value] : options_)
    members_.push_back({key.view(), JSONView::value(value)});
  members_.push_back(
      {kOptions[static_cast<std::size_t>(Option::keymap)].key, JSONView::array(keymap_)});
  for (const auto& [key, value] : settings.unknownFields) {
    if (isCarriedOver(key)) members_.push_back({key.view(), JSONView::value(value)});
  }
  // Every key is unique under canonical equivalence, so the order is that of `encode()`'s object.
  std::sort(members_.begin(), members_.end(), [](const JSONViewMember& a, const JSONViewMember& b) {
    return text::canonicalCompare(a.key, b.key) < 0;
  });
}

}  // namespace yorune
