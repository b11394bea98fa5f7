/*
 * Builds simdjson-format tapes in two ways, giving word sequences that can be compared or read
 * alike. The small path lets readSmallText drive a sink that appends words to caller-owned
 * buffers, then adds the root words around them. The other path runs simdjson's own DOM parser and
 * copies out just the used part of its tape and string buffer.
 */
#include "YoruneDomain/Support/JSONTapeWriter.h"

#include <algorithm>
#include <cstring>

#include <simdjson.h>

#include "YoruneDomain/Support/JSONSmallText.h"

namespace yorune {

namespace {

using simdjson::internal::tape_type;

// The type sits in the top byte, so a payload must fit in the low 56 bits or it would corrupt the
// type.
constexpr std::uint64_t word(tape_type type, std::uint64_t payload = 0) {
  return (static_cast<std::uint64_t>(type) << 56) | payload;
}

// Writes each value's words as simdjson does: a container's first word holds the index past its
// end and its count, its last the index of its first.
struct TapeSink {
  using Mark = std::uint32_t;

  std::uint64_t* tape;
  const std::uint8_t* strings;
  // Starts at 1 because slot 0 is kept for the opening root word, which needs the final length.
  std::size_t n = 1;

  // The text must already lie in the strings buffer right after its 4-byte length; the tape stores
  // the offset of that length, not of the characters.
  void string(std::string_view text) {
    const auto* record = reinterpret_cast<const std::uint8_t*>(text.data()) - sizeof(std::uint32_t);
    tape[n++] = word(tape_type::STRING, static_cast<std::uint64_t>(record - strings));
  }
  void key(std::string_view text) { string(text); }
  void integer(std::int64_t value) { number(tape_type::INT64, value); }
  void real(double value) { number(tape_type::DOUBLE, value); }
  void boolean(bool value) {
    tape[n++] = word(value ? tape_type::TRUE_VALUE : tape_type::FALSE_VALUE);
  }
  void null() { tape[n++] = word(tape_type::NULL_VALUE); }
  // Reserves a slot that stays unwritten until close, when the count and end index are known.
  Mark open() { return static_cast<Mark>(n++); }
  void close(Mark start, bool object, std::uint32_t count, std::size_t /*depth*/) {
    const tape_type first = object ? tape_type::START_OBJECT : tape_type::START_ARRAY;
    const tape_type last = object ? tape_type::END_OBJECT : tape_type::END_ARRAY;
    // For [1], the array opens at 1, the number takes 2 and 3, and n is 4 here, so the low half
    // holds 5. The count must stay below 2^24 to keep clear of the type byte.
    tape[start] = word(first, (static_cast<std::uint64_t>(count) << 32) | (n + 1));
    tape[n++] = word(last, start);
  }

 private:
  template <class Number>
  void number(tape_type type, Number value) {
    tape[n] = word(type);
    // Copies the raw bits into a second word that has no type byte.
    std::memcpy(&tape[n + 1], &value, sizeof value);
    n += 2;
  }
};

}  // namespace

std::size_t detail::writeSmallTape(std::string_view text, std::uint64_t* tape,
                                   std::uint8_t* strings) {
  TapeSink sink{tape, strings};
  // On 0 the buffers may hold partial output and must not be read as a tape.
  if (!smalltext::readSmallText(text, strings, sink)) return 0;
  // The payload equals the total word count returned below: 6 for [1].
  tape[0] = word(tape_type::ROOT, sink.n + 1);
  tape[sink.n++] = word(tape_type::ROOT);
  return sink.n;
}

std::optional<detail::SimdjsonTape> detail::simdjsonTape(std::string_view text) {
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  if (parser.parse(text.data(), text.size()).get(root) != simdjson::SUCCESS) return std::nullopt;
  const std::uint64_t* tape = parser.doc.tape.get();
  SimdjsonTape result;
  // The vectors own copies because the parser and its buffers die on return.
  result.words.assign(tape, tape + (tape[0] & simdjson::internal::JSON_VALUE_MASK));
  std::size_t stringBytes = 0;
  for (std::size_t i = 0; i < result.words.size(); ++i) {
    const auto type = static_cast<tape_type>(result.words[i] >> 56);
    if (type == tape_type::INT64 || type == tape_type::UINT64 || type == tape_type::DOUBLE) {
      // Skips the raw value word, whose top byte could pass for any type.
      ++i;
    } else if (type == tape_type::STRING) {
      const std::size_t offset = result.words[i] & simdjson::internal::JSON_VALUE_MASK;
      std::uint32_t size;
      std::memcpy(&size, parser.doc.string_buf.get() + offset, sizeof size);
      // Finds the end of the furthest record: length prefix, characters and terminating NUL. A
      // lone "ab" at offset 0 gives 4 + 2 + 1 = 7; without strings it stays 0.
      stringBytes = std::max(stringBytes, offset + sizeof size + size + 1);
    }
  }
  result.strings.assign(parser.doc.string_buf.get(), parser.doc.string_buf.get() + stringBytes);
  return result;
}

}  // namespace yorune
