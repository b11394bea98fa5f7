#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "YoruneDomain/Support/DecodingError.h"
#include "YoruneDomain/Support/JSONValue.h"
#include "YoruneDomain/Support/Text.h"

// Reading JSON text: the fast reader over simdjson's tape (JSONTapeReader.cpp) first, and for
// what it does not read the careful reader here, which gives the verdict and its message.

namespace yorune {

namespace {

// Builds the value in place while nlohmann's parser (which keeps its own state on the heap, not
// on the call stack) reports the tokens.
class Builder {
 public:
  using json = nlohmann::json;

  explicit Builder(std::size_t textSize) : textSize_(textSize) {}

  JSONValue& root() { return root_; }
  const std::string& error() const { return error_; }

  bool null() { return place(JSONValue()); }
  bool boolean(bool value) { return place(JSONValue::boolean(value)); }
  bool number_integer(json::number_integer_t value) {
    return place(JSONValue::number(static_cast<double>(value)));
  }
  bool number_unsigned(json::number_unsigned_t value) {
    return place(JSONValue::number(static_cast<double>(value)));
  }
  bool number_float(json::number_float_t value, const json::string_t&) {
    return place(JSONValue::number(value));
  }
  bool string(json::string_t& value) { return place(JSONValue::string(std::move(value))); }
  bool binary(json::binary_t&) {
    // Only binary formats report these; JSON text never does.
    error_ = "JSON text holds binary data";
    return false;
  }

  bool start_object(std::size_t) { return open(JSONValue::object()); }
  bool start_array(std::size_t) { return open(JSONValue::array()); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(json::string_t& key) {
    memberSlot_ = &open_.back()->objectValue()->appendReadMember(std::move(key));
    return true;
  }

  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& ex) {
    if (!error_.empty()) return false;
    // nlohmann counts the end of the text as one more character read.
    if (ex.id == 406) {
      error_ = "JSON number is out of range at byte " + std::to_string(position);
    } else if (position > textSize_) {
      error_ = "JSON text ends before the value is complete";
    } else if (rootComplete_) {
      error_ = "JSON text continues after the value at byte " + std::to_string(position);
    } else {
      error_ = "JSON text is malformed at byte " + std::to_string(position);
    }
    return false;
  }

 private:
  JSONValue& slot() {
    if (open_.empty()) return root_;
    if (auto* array = open_.back()->arrayValue()) return array->emplace_back();
    return *memberSlot_;
  }

  bool place(JSONValue value) {
    if (open_.empty()) {
      root_ = std::move(value);
      rootComplete_ = true;
    } else if (auto* array = open_.back()->arrayValue()) {
      array->push_back(std::move(value));
    } else {
      *memberSlot_ = std::move(value);
    }
    return true;
  }

  bool open(JSONValue container) {
    if (open_.size() == detail::JSONAccess::kMaximumDepth) {
      error_ = "JSON nesting is deeper than 512 levels";
      return false;
    }
    // The new container's address stays valid while it is open: its parent gains no further
    // element until it is closed.
    JSONValue& target = slot();
    target = std::move(container);
    open_.push_back(&target);
    return true;
  }

  bool close() {
    if (auto* object = open_.back()->objectValue()) object->sortReadMembers();
    open_.pop_back();
    if (open_.empty()) rootComplete_ = true;
    return true;
  }

  std::size_t textSize_;
  JSONValue root_;
  std::vector<JSONValue*> open_;
  JSONValue* memberSlot_ = nullptr;
  bool rootComplete_ = false;
  std::string error_;
};

}  // namespace

JSONValue JSONValue::parse(std::string_view text) {
  // An empty view may carry no address at all, which the parser would hand to memcpy.
  if (text.data() == nullptr) text = std::string_view("", 0);
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // One value is returned from every path, so it is made in the caller's place.
  JSONValue value;
  if (detail::JSONAccess::parseFast(text.starts_with(kByteOrderMark) ? text.substr(3) : text,
                                    value))
    return value;
  value = JSONValue();
  if (!text::isValidUTF8(text)) throw DecodingError("JSON text is not valid UTF-8");
  // A NUL byte is malformed wherever it stands (outside a string, or unescaped inside one); as
  // another control character the careful reader refuses it where it is and names its position
  // instead of taking it for the end of the text.
  std::string careful(text);
  std::replace(careful.begin(), careful.end(), '\0', '\x01');
  Builder builder(careful.size());
  const bool parsed =
      nlohmann::json::sax_parse(careful.data(), careful.data() + careful.size(), &builder);
  if (!parsed) {
    throw DecodingError(builder.error().empty() ? "JSON text is malformed" : builder.error());
  }
  value = std::move(builder.root());
  return value;
}

}  // namespace yorune
