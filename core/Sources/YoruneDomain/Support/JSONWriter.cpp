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

// Writing JSON text, compact or pretty, keys in their order.

namespace yorune {

namespace {

constexpr double kIntegerLimit = 1e15;

void writeNumber(double value, std::string& out) {
  if (!std::isfinite(value)) throw EncodingError("JSON text cannot hold a NaN or infinite number");
  if (std::fabs(value) < kIntegerLimit && std::round(value) == value) {
    // Written as an integer: 3.0 as 3, and -0.0 as 0.
    char buffer[24];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(value));
    out.append(buffer, result.ptr);
  } else {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // The shortest form of a large whole number can be all digits (9007199254740992); it must
    // still read as a double, not an integer, so it takes the exponent form then.
    if (std::find_if(buffer, result.ptr, [](char c) { return c == '.' || c == 'e'; }) ==
        result.ptr) {
      result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    }
    out.append(buffer, result.ptr);
  }
}

void writeString(std::string_view text, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  std::size_t runStart = 0;
  bool ascii = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x80) {
      ascii = false;
      continue;
    }
    if (byte >= 0x20 && byte != '"' && byte != '\\') continue;
    out.append(text.substr(runStart, i - runStart));
    if (byte == '"' || byte == '\\') {
      out += '\\';
      out += static_cast<char>(byte);
    } else {
      const char escape[] = {'\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 0xF]};
      out.append(escape, sizeof escape);
    }
    runStart = i + 1;
  }
  if (!ascii && !text::isValidUTF8(text)) {
    throw EncodingError("JSON text cannot hold a string that is not valid UTF-8");
  }
  out.append(text.substr(runStart));
  out += '"';
}

void writeNewline(std::string& out, std::size_t depth) {
  out += '\n';
  out.append(depth * 2, ' ');
}

// Walks the value with an explicit stack, so nesting depth costs heap, never call stack.
std::string writeText(const JSONValue& root, bool pretty) {
  struct Frame {
    const JSONValue::Array* array = nullptr;
    const JSONValue::Object* object = nullptr;
    std::size_t index = 0;
    JSONValue::Object::const_iterator member{};
  };
  std::string out;
  std::vector<Frame> stack;
  const JSONValue* next = &root;
  while (true) {
    if (next != nullptr) {
      switch (next->kind()) {
        case JSONValue::Kind::boolean:
          out += *next->boolValue() ? "true" : "false";
          break;
        case JSONValue::Kind::number:
          writeNumber(*next->numberValue(), out);
          break;
        case JSONValue::Kind::string:
          writeString(*next->stringValue(), out);
          break;
        case JSONValue::Kind::array:
          if (next->arrayValue()->empty()) {
            out += "[]";
          } else {
            out += '[';
            stack.push_back({.array = next->arrayValue()});
          }
          break;
        case JSONValue::Kind::object:
          if (next->objectValue()->empty()) {
            out += "{}";
          } else {
            out += '{';
            stack.push_back(
                {.object = next->objectValue(), .member = next->objectValue()->begin()});
          }
          break;
        case JSONValue::Kind::null:
          out += "null";
          break;
      }
      next = nullptr;
    }
    if (stack.empty()) break;
    Frame& frame = stack.back();
    if (frame.array != nullptr) {
      if (frame.index == frame.array->size()) {
        if (pretty) writeNewline(out, stack.size() - 1);
        out += ']';
        stack.pop_back();
        continue;
      }
      if (frame.index > 0) out += ',';
      if (pretty) writeNewline(out, stack.size());
      next = &(*frame.array)[frame.index++];
    } else {
      if (frame.member == frame.object->end()) {
        if (pretty) writeNewline(out, stack.size() - 1);
        out += '}';
        stack.pop_back();
        continue;
      }
      if (frame.member != frame.object->begin()) out += ',';
      if (pretty) writeNewline(out, stack.size());
      writeString(frame.member->first, out);
      out += pretty ? ": " : ":";
      next = &frame.member->second;
      ++frame.member;
    }
  }
  return out;
}

}  // namespace

std::string JSONValue::compactText() const { return writeText(*this, false); }

std::string JSONValue::prettyText() const { return writeText(*this, true); }

}  // namespace yorune
