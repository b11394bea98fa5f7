#include "YoruneDomain/Support/JSONMemberText.h"

#include <cstddef>
#include <utility>

#include <simdjson.h>

namespace yorune {

namespace {

namespace ondemand = simdjson::ondemand;

// The text of `value`, a view into what the reader reads; none when the reader fails on it.
std::optional<std::string_view> valueText(ondemand::value& value) {
  ondemand::json_type type;
  if (value.type().get(type) != simdjson::SUCCESS) return std::nullopt;
  std::string_view raw;
  simdjson::error_code error = simdjson::SUCCESS;
  switch (type) {
    case ondemand::json_type::array: {
      ondemand::array array;
      error = value.get_array().get(array);
      if (error == simdjson::SUCCESS) error = array.raw_json().get(raw);
      break;
    }
    case ondemand::json_type::object: {
      ondemand::object inner;
      error = value.get_object().get(inner);
      if (error == simdjson::SUCCESS) error = inner.raw_json().get(raw);
      break;
    }
    case ondemand::json_type::number:
    case ondemand::json_type::string:
    case ondemand::json_type::boolean:
    case ondemand::json_type::null:
      raw = value.raw_json_token();
      break;
  }
  if (error != simdjson::SUCCESS) return std::nullopt;
  // The reader's text of a value runs on over the spaces after it.
  while (!raw.empty() &&
         (raw.back() == ' ' || raw.back() == '\t' || raw.back() == '\n' || raw.back() == '\r')) {
    raw.remove_suffix(1);
  }
  return raw;
}

// The reader wants room after the text, so it reads a padded copy; the views it gives are mapped
// back into `text` by their offsets.
std::string_view inText(std::string_view text, const simdjson::padded_string& padded,
                        std::string_view raw) {
  return text.substr(static_cast<std::size_t>(raw.data() - padded.data()), raw.size());
}

// The texts of the elements of `array`, views into what the reader reads, and the text of the
// whole array, which starts at `start` and ends at the bracket after its last element; none when
// the reader fails on it.
std::optional<std::pair<std::string_view, std::vector<std::string_view>>> arrayTexts(
    ondemand::array& array, const char* start, const char* end) {
  std::vector<std::string_view> elements;
  const char* last = start + 1;
  for (auto entry : array) {
    ondemand::value value;
    if (std::move(entry).get(value) != simdjson::SUCCESS) return std::nullopt;
    const std::optional<std::string_view> raw = valueText(value);
    if (!raw) return std::nullopt;
    elements.push_back(*raw);
    last = raw->data() + raw->size();
  }
  // Only spaces stand between the last element (or the opening bracket) and the closing one.
  while (last < end && *last != ']') ++last;
  if (last == end) return std::nullopt;
  return std::pair(std::string_view(start, static_cast<std::size_t>(last + 1 - start)),
                   std::move(elements));
}

}  // namespace

std::optional<std::vector<JSONMemberText>> jsonMemberTexts(std::string_view text) {
  return jsonMemberTexts(text, [](std::string_view) { return false; });
}

std::optional<std::vector<JSONMemberText>> jsonMemberTexts(
    std::string_view text, FunctionRef<bool(std::string_view key)> withElements) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  const simdjson::padded_string padded(text);
  ondemand::parser parser;
  ondemand::document document;
  ondemand::object object;
  if (parser.iterate(padded).get(document) != simdjson::SUCCESS ||
      document.get_object().get(object) != simdjson::SUCCESS) {
    return std::nullopt;
  }
  std::vector<JSONMemberText> members;
  for (auto entry : object) {
    ondemand::field field;
    std::string_view key;
    if (std::move(entry).get(field) != simdjson::SUCCESS ||
        field.unescaped_key().get(key) != simdjson::SUCCESS) {
      return std::nullopt;
    }
    // Copied first: the reader may unescape later texts into the buffer the key lies in.
    std::string keyText(key);
    ondemand::value value = field.value();
    ondemand::json_type type;
    if (value.type().get(type) != simdjson::SUCCESS) return std::nullopt;
    if (type == ondemand::json_type::array && withElements(keyText)) {
      const char* start = value.raw_json_token().data();
      ondemand::array array;
      if (value.get_array().get(array) != simdjson::SUCCESS) return std::nullopt;
      auto texts = arrayTexts(array, start, padded.data() + padded.size());
      if (!texts) return std::nullopt;
      std::vector<std::string_view> elements;
      elements.reserve(texts->second.size());
      for (std::string_view element : texts->second) {
        elements.push_back(inText(text, padded, element));
      }
      members.push_back(
          {std::move(keyText), inText(text, padded, texts->first), std::move(elements)});
      continue;
    }
    const std::optional<std::string_view> raw = valueText(value);
    if (!raw) return std::nullopt;
    members.push_back({std::move(keyText), inText(text, padded, *raw), std::nullopt});
  }
  return members;
}

std::optional<std::vector<std::string_view>> jsonElementTexts(std::string_view text) {
  const simdjson::padded_string padded(text);
  ondemand::parser parser;
  ondemand::document document;
  ondemand::array array;
  if (parser.iterate(padded).get(document) != simdjson::SUCCESS ||
      document.get_array().get(array) != simdjson::SUCCESS) {
    return std::nullopt;
  }
  std::vector<std::string_view> elements;
  for (auto entry : array) {
    ondemand::value value;
    if (std::move(entry).get(value) != simdjson::SUCCESS) return std::nullopt;
    const std::optional<std::string_view> raw = valueText(value);
    if (!raw) return std::nullopt;
    elements.push_back(inText(text, padded, *raw));
  }
  return elements;
}

}  // namespace yorune
