/*
 * A single walk over a view, `writeText`, produces every result here, and its template parameter
 * decides what becomes of the output: `TextOut` appends it to a string, `SizeOut` only adds up
 * lengths. Both offer the same `put`, `newline` and `colon`, so a change to one needs the same
 * change in the other, or measured sizes stop matching written texts. `JSONValue` wraps itself in
 * a view and writes at once, while `JSONViewText` measures on construction and reserves that size
 * when a text is asked for. A number or string that JSON cannot hold throws out of the walk with
 * either output.
 */
#include "YoruneDomain/Support/JSONWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Support/JSONValue.h"
#include "YoruneDomain/Support/Text.h"

// Writing JSON text, compact or pretty, keys in their order, or measuring it without writing.

namespace yorune {

namespace {

// Every whole double below this bound converts exactly to `std::int64_t`, so the cast in
// `writeNumber` cannot overflow.
constexpr double kIntegerLimit = 1e15;

// Where the text goes: into a string, in either form.
class TextOut {
 public:
  TextOut(std::string& text, bool pretty) : text_(text), pretty_(pretty) {}

  void put(char c) { text_ += c; }
  void put(std::string_view part) { text_.append(part); }
  // A line break and the indentation of `depth`, which only the pretty form has.
  void newline(std::size_t depth) {
    if (!pretty_) return;
    text_ += '\n';
    text_.append(depth * 2, ' ');
  }
  void colon() {
    if (pretty_) {
      text_.append(": ");
    } else {
      text_ += ':';
    }
  }

 private:
  std::string& text_;
  bool pretty_;
};

// Counts the bytes of both forms at once: the compact text, and what the pretty form adds to it.
class SizeOut {
 public:
  void put(char) { ++compact; }
  void put(std::string_view part) { compact += part.size(); }
  // One byte for the line break and two for each level, as `TextOut::newline` writes them: depth 2
  // adds 5.
  void newline(std::size_t depth) { layout += 1 + depth * 2; }
  void colon() {
    ++compact;
    ++layout;
  }

  std::size_t compact = 0;
  std::size_t layout = 0;
};

template <class Out>
void writeNumber(double value, Out& out) {
  // Tested first, since `std::to_chars` would give "nan" or "inf", which are not JSON.
  if (!std::isfinite(value)) throw EncodingError("JSON text cannot hold a NaN or infinite number");
  if (std::fabs(value) < kIntegerLimit && std::round(value) == value) {
    // Written as an integer: 3.0 as 3, and -0.0 as 0.
    char buffer[24];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(value));
    out.put(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
  } else {
    char buffer[32];
    // Without a format, `std::to_chars` takes the shorter of fixed and scientific notation: 0.25
    // stays 0.25, and 1e15 becomes 1e+15.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // The shortest form of a large whole number can be all digits (9007199254740992); it must
    // still read as a double, not an integer, so it takes the exponent form then.
    if (std::find_if(buffer, result.ptr, [](char c) { return c == '.' || c == 'e'; }) ==
        result.ptr) {
      // 9007199254740992 becomes 9.007199254740992e+15.
      result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    }
    out.put(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
  }
}

template <class Out>
void writeString(std::string_view text, Out& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.put('"');
  // Start of the bytes not yet put. Unescaped bytes go out in whole runs: for a"b the run a, then
  // the escaped quote, then the run b.
  std::size_t runStart = 0;
  bool ascii = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x80) {
      // Such bytes are written unescaped, so the text as a whole must be valid UTF-8; pure ASCII
      // skips that check.
      ascii = false;
      continue;
    }
    if (byte >= 0x20 && byte != '"' && byte != '\\') continue;
    out.put(text.substr(runStart, i - runStart));
    if (byte == '"' || byte == '\\') {
      const char escape[] = {'\\', static_cast<char>(byte)};
      out.put(std::string_view(escape, sizeof escape));
    } else {
      const char escape[] = {'\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 0xF]};
      out.put(std::string_view(escape, sizeof escape));
    }
    runStart = i + 1;
  }
  // Earlier runs may already have been put when this throws, so the output is then incomplete and
  // must be dropped, as `writtenText` does with its local string.
  if (!ascii && !text::isValidUTF8(text)) {
    throw EncodingError("JSON text cannot hold a string that is not valid UTF-8");
  }
  out.put(text.substr(runStart));
  out.put('"');
}

// Walks the view and the values below it with an explicit stack, so nesting depth costs heap,
// never call stack. Of the four item pointers of a frame, the one of its kind is set.
template <class Out>
void writeText(const JSONView& root, Out& out) {
  // An array or object that has been opened but not closed, with `index` the next item to write.
  struct Frame {
    const JSONValue* elements = nullptr;
    const JSONObject::value_type* members = nullptr;
    const JSONView* viewElements = nullptr;
    const JSONViewMember* viewMembers = nullptr;
    std::size_t size = 0;
    std::size_t index = 0;
    char close = ']';
  };
  std::vector<Frame> stack;
  // At most one of `nextView` and `next` is set when a pass begins; both are null after a
  // container was closed. A `value` view hands over to `next` within the same pass.
  const JSONView* nextView = &root;
  const JSONValue* next = nullptr;
  while (true) {
    if (nextView != nullptr) {
      switch (nextView->kind()) {
        case JSONView::Kind::value:
          next = &nextView->value();
          break;
        case JSONView::Kind::array:
          // Empty containers are put whole and get no frame, so the pretty form has no line break
          // inside them.
          if (nextView->elements().empty()) {
            out.put("[]");
          } else {
            out.put('[');
            stack.push_back(
                {.viewElements = nextView->elements().data(), .size = nextView->elements().size()});
          }
          break;
        case JSONView::Kind::object:
          if (nextView->members().empty()) {
            out.put("{}");
          } else {
            out.put('{');
            stack.push_back({.viewMembers = nextView->members().data(),
                             .size = nextView->members().size(),
                             .close = '}'});
          }
          break;
      }
      nextView = nullptr;
    }
    if (next != nullptr) {
      switch (next->kind()) {
        case JSONValue::Kind::boolean:
          out.put(*next->boolValue() ? "true" : "false");
          break;
        case JSONValue::Kind::number:
          writeNumber(*next->numberValue(), out);
          break;
        case JSONValue::Kind::string:
          writeString(*next->stringValue(), out);
          break;
        case JSONValue::Kind::array:
          if (next->arrayValue()->empty()) {
            out.put("[]");
          } else {
            out.put('[');
            stack.push_back(
                {.elements = next->arrayValue()->data(), .size = next->arrayValue()->size()});
          }
          break;
        case JSONValue::Kind::object:
          if (next->objectValue()->empty()) {
            out.put("{}");
          } else {
            out.put('{');
            stack.push_back({.members = next->objectValue()->begin(),
                             .size = next->objectValue()->size(),
                             .close = '}'});
          }
          break;
        case JSONValue::Kind::null:
          out.put("null");
          break;
      }
      next = nullptr;
    }
    // Reached after a root without items, or once the outermost container has been closed.
    if (stack.empty()) break;
    Frame& frame = stack.back();
    if (frame.index == frame.size) {
      // The closing bracket stands one level further out than the items: in a root array the items
      // are at depth 1 and the bracket at depth 0.
      out.newline(stack.size() - 1);
      out.put(frame.close);
      stack.pop_back();
      continue;
    }
    if (frame.index > 0) out.put(',');
    out.newline(stack.size());
    // Advanced before the item is visited, so that this frame goes on with the following item once
    // a nested container is popped. `frame` must not be kept past this pass, since a push may move
    // the stack's storage.
    const std::size_t index = frame.index++;
    if (frame.elements != nullptr) {
      next = &frame.elements[index];
    } else if (frame.members != nullptr) {
      writeString(frame.members[index].first.view(), out);
      out.colon();
      next = &frame.members[index].second;
    } else if (frame.viewElements != nullptr) {
      nextView = &frame.viewElements[index];
    } else {
      writeString(frame.viewMembers[index].key, out);
      out.colon();
      nextView = &frame.viewMembers[index].value;
    }
  }
}

std::string writtenText(const JSONView& root, bool pretty, std::size_t capacity = 0) {
  std::string text;
  text.reserve(capacity);
  TextOut out(text, pretty);
  writeText(root, out);
  return text;
}

}  // namespace

// The view refers to this value and lasts only for the call.
std::string JSONValue::compactText() const { return writtenText(JSONView::value(*this), false); }

std::string JSONValue::prettyText() const { return writtenText(JSONView::value(*this), true); }

JSONViewText::JSONViewText(JSONView view) : view_(view) {
  SizeOut sizes;
  writeText(view_, sizes);
  compactSize_ = sizes.compact;
  // For [1,2] the compact text has 5 bytes and the layout adds 3 + 3 + 1, so the pretty text has
  // 12.
  prettySize_ = sizes.compact + sizes.layout;
}

std::string JSONViewText::compactText() const { return writtenText(view_, false, compactSize_); }

std::string JSONViewText::prettyText() const { return writtenText(view_, true, prettySize_); }

}  // namespace yorune
