#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include <simdjson.h>

#include "YoruneDomain/Support/JSONMemory.h"
#include "YoruneDomain/Support/JSONSmallText.h"
#include "YoruneDomain/Support/JSONTapeWriter.h"
#include "YoruneDomain/Support/JSONValue.h"
#include "YoruneDomain/Support/Text.h"

// The fast reader of JSON text: simdjson's DOM parser, whose tape is then walked into a
// document. It answers false for anything it does not read (a number beyond 64-bit integers
// among them), and the careful reader (JSONReader.cpp) then gives the verdict and its message,
// so the two readers never disagree on what is accepted.

namespace yorune {

// The tape is simdjson's documented layout: one word a scalar (two for a number), a
// container's first word holding the index past its end and its element count.
struct detail::JSONAccess::Reader {
  Reader(const std::uint64_t* tape, const std::uint8_t* strings, detail::JSONChunkCarver& carver)
      : tape(tape), strings(strings), carver(carver) {}

  const std::uint64_t* tape;
  // The parser's strings, which the document then keeps: its texts and keys point into them.
  const std::uint8_t* strings;
  detail::JSONChunkCarver& carver;

  static std::string_view stringAt(const std::uint8_t* strings, std::uint64_t word) {
    const std::uint8_t* start = strings + (word & simdjson::internal::JSON_VALUE_MASK);
    std::uint32_t length;
    std::memcpy(&length, start, sizeof length);
    return {reinterpret_cast<const char*>(start + sizeof length), length};
  }

  // The index after the value at `index`.
  std::size_t after(std::size_t index) const {
    const std::uint64_t word = tape[index];
    switch (static_cast<simdjson::internal::tape_type>(word >> 56)) {
      case simdjson::internal::tape_type::START_ARRAY:
      case simdjson::internal::tape_type::START_OBJECT:
        return static_cast<std::uint32_t>(word);
      case simdjson::internal::tape_type::INT64:
      case simdjson::internal::tape_type::UINT64:
      case simdjson::internal::tape_type::DOUBLE:
        return index + 2;
      case simdjson::internal::tape_type::ROOT:
      case simdjson::internal::tape_type::END_ARRAY:
      case simdjson::internal::tape_type::END_OBJECT:
      case simdjson::internal::tape_type::STRING:
      case simdjson::internal::tape_type::TRUE_VALUE:
      case simdjson::internal::tape_type::FALSE_VALUE:
      case simdjson::internal::tape_type::NULL_VALUE:
        break;
    }
    return index + 1;
  }

  // The element count of the container at `index`, which the tape gives only up to 2^24 - 1.
  std::size_t elementCount(std::size_t index, std::size_t end, bool object) const {
    const std::uint64_t word = tape[index];
    const auto count = static_cast<std::size_t>((word >> 32) & simdjson::internal::JSON_COUNT_MASK);
    if (count < simdjson::internal::JSON_COUNT_MASK) return count;
    std::size_t counted = 0;
    for (std::size_t next = index + 1; next < end; ++counted) {
      next = object ? after(next + 1) : after(next);
    }
    return counted;
  }

  static constexpr std::uint8_t kChunkFlags = kJSONInChunks | kJSONReachesChunks;

  // The value at `index` read into `out`, raw memory; the index after it, or 0 when it is not
  // read. Scalars are read in the loop of their container. The loops keep the tape and the
  // strings in locals and pass them on: the stores of tags and flags, as bytes, may alias
  // anything, and would otherwise have them loaded again after each value.
  std::size_t readInto(std::size_t index, JSONValue* out, std::size_t depth,
                       const std::uint64_t* tape, const std::uint8_t* strings);
  std::size_t readArray(std::size_t index, JSONValue& out, std::size_t depth);
  std::size_t readObject(std::size_t index, JSONValue& out, std::size_t depth);
  // A key of up to 15 bytes as one 128-bit number: its bytes first byte highest, the bytes
  // past its end zero, its size in the lowest byte. Packed keys sort as their byte strings:
  // of two keys equal up to the shorter one's end, the shorter has the smaller size.
  __extension__ typedef unsigned __int128 PackedKey;
  static constexpr std::size_t kPackedKeyBytes = 15;
  // Which bits of the two words read from a key's start are its bytes, by its size.
  static constexpr auto kPackedKeyMasks = [] {
    std::array<std::array<std::uint64_t, 2>, kPackedKeyBytes + 1> masks{};
    for (std::size_t size = 0; size <= kPackedKeyBytes; ++size) {
      masks[size][0] = size >= 8 ? ~std::uint64_t{0} : ~(~std::uint64_t{0} >> (8 * size));
      masks[size][1] = size <= 8 ? 0 : ~(~std::uint64_t{0} >> (8 * (size - 8)));
    }
    return masks;
  }();
  static PackedKey packedKey(std::string_view key) {
    const auto& mask = kPackedKeyMasks[key.size()];
    const std::uint64_t high = wordAt(key.data()) & mask[0];
    const std::uint64_t low = wordAt(key.data() + 8) & mask[1];
    return (static_cast<PackedKey>(high) << 64) | low | key.size();
  }
  static constexpr std::size_t kPackedKeys = 16;

  // Sorts members read out of order and keeps the last of each run of equal keys.
  static void restoreOrder(JSONObject::Members& members, bool ascii);
  // The same for at most 16 members with ASCII keys of up to 15 bytes.
  void restoreSmallOrder(JSONObject::Members& members, std::size_t depth);

  // What the keys of an object, in reading order, tell of their order. ASCII keys in ascending
  // byte order (what writers give) are in canonical order already, and so are keys in NFC; keys
  // of up to 15 bytes (nearly all) are compared packed.
  struct KeyFacts {
    bool ordered = true;
    std::uint64_t bits = 0;
    bool allShort = true;
    // While the keys ascend, whether those beyond ASCII are all in NFC.
    bool nfc = true;
    PackedKey previousPacked = 0;
    std::string_view previous;

    [[gnu::always_inline]] void note(std::string_view key, std::size_t i) {
      PackedKey current = 0;
      if (key.size() <= kPackedKeyBytes) {
        current = packedKey(key);
        const std::uint64_t keyBits =
            static_cast<std::uint64_t>(current >> 64) | static_cast<std::uint64_t>(current);
        bits |= keyBits;
        // The first key has no previous one: the packed key before it is 0, which only the
        // empty key equals.
        if (previous.size() <= kPackedKeyBytes) {
          ordered &= (previousPacked < current) | (i == 0);
        } else {
          ordered = ordered && bytesBefore(previous, key);
        }
        if ((keyBits & kHighBits) != 0 && ordered && nfc) nfc = text::isNFC(key);
      } else {
        allShort = false;
        ordered = ordered && bytesBefore(previous, key);
        if (!isASCII(key)) {
          bits |= kHighBits;
          if (ordered && nfc) nfc = text::isNFC(key);
        }
      }
      previousPacked = current;
      previous = key;
    }
  };

  // The keys, in reading order, of the last small object put in order at a depth, and where
  // each of its members went. Records of one kind in a row share it, so their members can be
  // read straight into their places while their keys match. Objects deeper than the shapes
  // kept are put in order afterwards. The members' counts lie apart, in one word that a new
  // reader clears, and a shape's keys are read only while the count matches.
  struct Shape {
    std::array<PackedKey, kPackedKeys> keys;
    std::array<std::uint8_t, kPackedKeys> places;
  };
  static constexpr std::size_t kShapedDepths = 8;
  std::array<std::uint8_t, kShapedDepths> shapeCounts{};
  std::array<Shape, kShapedDepths> shapes;

  // Moves the first `count` members, read into the places of `shape`, back to reading order.
  [[gnu::noinline]] static void backToReadingOrder(Member* data, const Shape& shape,
                                                   std::size_t count) {
    alignas(Member) std::array<std::byte, kPackedKeys * sizeof(Member)> buffer;
    auto* moved = reinterpret_cast<Member*>(buffer.data());
    for (std::size_t k = 0; k < count; ++k) {
      std::memcpy(static_cast<void*>(moved + k), static_cast<const void*>(data + shape.places[k]),
                  sizeof(Member));
    }
    for (std::size_t k = 0; k < count; ++k) {
      std::memcpy(static_cast<void*>(data + k), static_cast<const void*>(moved + k),
                  sizeof(Member));
    }
  }

  // A string of `text`, in the document's strings, made in raw memory.
  static void makeText(JSONString* place, std::string_view text) {
    ::new (place)
        JSONString(JSONString::InChunks{}, text.data(), static_cast<std::uint32_t>(text.size()));
  }
  // The values of a document, made in raw memory.
  static void makeString(JSONValue* out, std::string_view text) {
    JSONValue& value = *::new (out) JSONValue();
    makeText(&value.payload_.string, text);
    value.tag_ = Tag::kString;
  }
  static void makeNumber(JSONValue* out, double number) {
    JSONValue& value = *::new (out) JSONValue();
    value.payload_.number = number;
    value.tag_ = Tag::kNumber;
  }
  static void makeBoolean(JSONValue* out, bool boolean) {
    JSONValue& value = *::new (out) JSONValue();
    value.payload_.boolean = boolean;
    value.tag_ = Tag::kBoolean;
  }
  static JSONValue::Array& makeArray(JSONValue& out) {
    JSONValue::Array& elements = *::new (&out.payload_.array) JSONValue::Array();
    out.tag_ = Tag::kArray;
    return elements;
  }
  static JSONObject::Members& makeObject(JSONValue& out) {
    JSONObject::Members& members = (::new (&out.payload_.object) JSONObject())->members_;
    out.tag_ = Tag::kObject;
    return members;
  }
  // A container's elements, in a block of the document's chunks.
  template <class Elements, class Element>
  static void holdBlock(Elements& elements, Element* data, std::size_t count) {
    elements.data_ = data;
    elements.size_ = static_cast<std::uint32_t>(count);
    elements.flags_ = kChunkFlags;
  }

  // Whether `key` is ASCII of up to 15 bytes, and then `packed` is its packed key.
  [[gnu::always_inline]] static bool leanKey(std::string_view key, PackedKey& packed) {
    if (key.size() > kPackedKeyBytes) return false;
    packed = packedKey(key);
    return ((static_cast<std::uint64_t>(packed >> 64) | static_cast<std::uint64_t>(packed)) &
            kHighBits) == 0;
  }

  // Puts the members of an object read in order, as `facts` tells of their keys.
  void putInOrder(JSONObject::Members& members, const KeyFacts& facts, std::size_t depth) {
    const bool ascii = (facts.bits & kHighBits) == 0;
    if (facts.ordered && (ascii || facts.nfc)) return;
    if (ascii && facts.allShort && members.size_ <= kPackedKeys) {
      restoreSmallOrder(members, depth);
    } else {
      restoreOrder(members, ascii);
    }
  }
  // Moves `count` members made elsewhere, in reading order, into a block of the document's
  // chunks, in order.
  void placeMembers(const Member* read, std::size_t count, JSONObject::Members& members,
                    std::size_t depth);

  // Makes the values of a small text straight from it (JSONSmallText.h).
  struct TreeSink;
  // The fast reader; a small text goes to the tree sink when `direct`, else to its own tape. When
  // `smallOnly`, a small text the small reader leaves to simdjson is not read.
  template <bool direct, bool smallOnly>
  static bool parse(std::string_view text, JSONValue& value);
  // A member keyed `key`, its value null, made in raw memory; the value's place is then read
  // into.
  static JSONValue* makeMember(Member* place, std::string_view key) {
    Member* member =
        ::new (place) Member(std::piecewise_construct,
                             std::forward_as_tuple(JSONString::InChunks{}, key.data(),
                                                   static_cast<std::uint32_t>(key.size())),
                             std::tuple<>());
    return &member->second;
  }

  // Each text lies in the buffer the parser wrote it into, followed by a NUL and then the next
  // text's size and bytes or the buffer's room for more (64 bytes at least, after the last
  // text), an empty one included. So the 16 bytes from a key's
  // start, and the 8 past its end, can be read: a key's bytes are read 8 at a time in the key
  // tests below, the bytes past its end masked off. In the order of the text, first byte
  // highest.
  static std::uint64_t wordAt(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
    return word;
  }
  static std::uint64_t wordAt(const char* bytes, std::size_t count) {
    const std::uint64_t word = wordAt(bytes);
    return count >= 8 ? word : word & ~(~std::uint64_t{0} >> (8 * count));
  }

  // Negative, zero or positive as `a` sorts before, with or after `b` byte by byte. Kept out of
  // the member loops, which come here only for keys beyond 15 bytes.
  [[gnu::noinline]] static int bytesCompared(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; i += 8) {
      const std::uint64_t x = wordAt(a.data() + i, common - i);
      const std::uint64_t y = wordAt(b.data() + i, common - i);
      if (x != y) return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() == b.size() ? 0 : 1;
  }

  static bool bytesBefore(std::string_view a, std::string_view b) {
    return bytesCompared(a, b) < 0;
  }

  static constexpr std::uint64_t kHighBits = 0x8080808080808080;
  static bool isASCII(std::string_view key) {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < key.size(); i += 8) bits |= wordAt(key.data() + i, key.size() - i);
    return (bits & kHighBits) == 0;
  }
};

[[gnu::always_inline]] inline std::size_t detail::JSONAccess::Reader::readInto(
    std::size_t index, JSONValue* out, std::size_t depth, const std::uint64_t* tape,
    const std::uint8_t* strings) {
  using simdjson::internal::tape_type;
  const std::uint64_t word = tape[index];
  // What a case reads comes before the value is made: a load through the texts' bytes may alias
  // anything, so a null tag stored first would be stored again.
  const auto number = [out, index, tape]<class Number>(Number) {
    Number raw;
    std::memcpy(&raw, &tape[index + 1], sizeof raw);
    makeNumber(out, static_cast<double>(raw));
    return index + 2;
  };
  switch (static_cast<tape_type>(word >> 56)) {
    case tape_type::STRING:
      makeString(out, stringAt(strings, word));
      return index + 1;
    case tape_type::DOUBLE:
      return number(double{});
    case tape_type::INT64:
      return number(std::int64_t{});
    case tape_type::UINT64:
      return number(std::uint64_t{});
    case tape_type::TRUE_VALUE:
    case tape_type::FALSE_VALUE:
      makeBoolean(out, static_cast<tape_type>(word >> 56) == tape_type::TRUE_VALUE);
      return index + 1;
    case tape_type::NULL_VALUE:
      ::new (out) JSONValue();
      return index + 1;
    case tape_type::START_ARRAY:
      return readArray(index, *::new (out) JSONValue(), depth);
    case tape_type::START_OBJECT:
      return readObject(index, *::new (out) JSONValue(), depth);
    case tape_type::ROOT:
    case tape_type::END_ARRAY:
    case tape_type::END_OBJECT:
      break;
  }
  ::new (out) JSONValue();
  return 0;
}

// A container's size is set before its elements are read: a document that is not read is
// released with its chunks, never walked.
std::size_t detail::JSONAccess::Reader::readArray(std::size_t index, JSONValue& out,
                                                  std::size_t depth) {
  if (depth == kMaximumDepth) return 0;
  JSONValue::Array& elements = makeArray(out);
  const std::uint64_t* const tape = this->tape;
  const std::uint8_t* const strings = this->strings;
  const auto end = static_cast<std::size_t>(static_cast<std::uint32_t>(tape[index])) - 1;
  const std::size_t count = elementCount(index, end, false);
  if (count == 0) return end + 1;
  JSONValue* const data = carver.blocks<JSONValue>(count);
  holdBlock(elements, data, count);
  std::size_t next = index + 1;
  for (std::size_t i = 0; i < count; ++i) {
    if (next >= end) return 0;
    next = readInto(next, data + i, depth + 1, tape, strings);
    if (next == 0) return 0;
  }
  return next == end ? end + 1 : 0;
}

std::size_t detail::JSONAccess::Reader::readObject(std::size_t index, JSONValue& out,
                                                   std::size_t depth) {
  if (depth == kMaximumDepth) return 0;
  JSONObject::Members& members = makeObject(out);
  const std::uint64_t* const tape = this->tape;
  const std::uint8_t* const strings = this->strings;
  const auto end = static_cast<std::size_t>(static_cast<std::uint32_t>(tape[index])) - 1;
  const std::size_t count = elementCount(index, end, true);
  if (count == 0) return end + 1;
  Member* const data = carver.blocks<Member>(count);
  holdBlock(members, data, count);
  std::size_t next = index + 1;
  std::size_t i = 0;
  // While the keys match the last shape at this depth, each member goes straight to its place;
  // an object that matches it to the end is done.
  if (depth < kShapedDepths && count == shapeCounts[depth]) {
    const Shape& shape = shapes[depth];
    for (; i < count; ++i) {
      if (next >= end) return 0;
      const std::string_view key = stringAt(strings, tape[next]);
      if (key.size() > kPackedKeyBytes || packedKey(key) != shape.keys[i]) break;
      JSONValue* const value = makeMember(data + shape.places[i], key);
      next = readInto(next + 1, value, depth + 1, tape, strings);
      if (next == 0) return 0;
    }
    if (i == count) return next == end ? end + 1 : 0;
    backToReadingOrder(data, shape, i);
  }
  // Members are read in the order of the text, and put in order afterwards when their keys were
  // not ascending. ASCII keys of up to 15 bytes (nearly all) take the first loop, which tests
  // their order packed; from the first other key on, the second loop also tracks what order
  // such keys are in.
  KeyFacts facts;
  for (std::size_t k = 0; k < i; ++k) facts.note(data[k].first, k);
  if (i == 0) {
    PackedKey previous = 0;
    bool ordered = true;
    Member* member = data;
    Member* const last = data + count;
    for (; member != last; ++member) {
      if (next >= end) return 0;
      const std::string_view key = stringAt(strings, tape[next]);
      PackedKey current;
      if (!leanKey(key, current)) break;
      // The first key is compared with 0, which only the empty key equals: an object that
      // starts with one is put in order afterwards, which leaves it as it is.
      ordered &= previous < current;
      previous = current;
      next = readInto(next + 1, makeMember(member, key), depth + 1, tape, strings);
      if (next == 0) return 0;
    }
    i = static_cast<std::size_t>(member - data);
    if (member == last) {
      if (next != end) return 0;
      // All keys are ASCII and short.
      facts.ordered = ordered;
      putInOrder(members, facts, depth);
      return end + 1;
    }
    facts.ordered = ordered;
    facts.previousPacked = previous;
    if (i > 0) facts.previous = data[i - 1].first;
  }
  for (; i < count; ++i) {
    if (next >= end) return 0;
    const std::string_view key = stringAt(strings, tape[next]);
    facts.note(key, i);
    JSONValue* const value = makeMember(data + i, key);
    next = readInto(next + 1, value, depth + 1, tape, strings);
    if (next == 0) return 0;
  }
  if (next != end) return 0;
  putInOrder(members, facts, depth);
  return end + 1;
}

void detail::JSONAccess::Reader::placeMembers(const Member* read, std::size_t count,
                                              JSONObject::Members& members, std::size_t depth) {
  Member* const data = carver.blocks<Member>(count);
  holdBlock(members, data, count);
  // Members move as their bytes (see restoreSmallOrder); straight to their places when their
  // keys are the last shape's at this depth.
  if (depth < kShapedDepths && count == shapeCounts[depth]) {
    const Shape& shape = shapes[depth];
    std::size_t i = 0;
    for (; i < count; ++i) {
      const std::string_view key = read[i].first;
      if (key.size() > kPackedKeyBytes || packedKey(key) != shape.keys[i]) break;
    }
    if (i == count) {
      for (std::size_t k = 0; k < count; ++k) {
        std::memcpy(static_cast<void*>(data + shape.places[k]), static_cast<const void*>(read + k),
                    sizeof(Member));
      }
      return;
    }
  }
  std::memcpy(static_cast<void*>(data), static_cast<const void*>(read), count * sizeof(Member));
  // As in readObject: ASCII keys of up to 15 bytes first, tested packed, then any others.
  KeyFacts facts;
  PackedKey previous = 0;
  std::size_t i = 0;
  for (; i < count; ++i) {
    PackedKey current;
    if (!leanKey(data[i].first, current)) break;
    facts.ordered &= previous < current;
    previous = current;
  }
  if (i < count) {
    facts.previousPacked = previous;
    if (i > 0) facts.previous = data[i - 1].first;
    for (; i < count; ++i) facts.note(data[i].first, i);
  }
  putInOrder(members, facts, depth);
}

// Each value is made where it belongs as soon as it is read: a scalar in the place its key made
// or the next element's place, a container once its elements are all made, since its block's
// size is its count. Until then the elements of the containers open lie on a stack in reading
// order; each takes at least a byte of the text, and none more than an element's 24 bytes a byte
// (a member takes at least four), so the stack holds a small text's values.
struct detail::JSONAccess::Reader::TreeSink {
  struct Mark {
    JSONValue* out;
    std::byte* elements;
  };

  TreeSink(Reader& reader, JSONValue* root) : reader(reader), slot(root) { top = stack.data(); }

  Reader& reader;
  // The place the last key made, or null when the next value is an array's element.
  JSONValue* slot;
  std::byte* top;
  static_assert(sizeof(Member) <= 4 * sizeof(JSONValue) && smalltext::kOpenDepth < kMaximumDepth);
  alignas(Member) std::array<std::byte, kSmallTapeText * sizeof(JSONValue)> stack;

  JSONValue* take() {
    JSONValue* const out = slot;
    if (out != nullptr) {
      slot = nullptr;
      return out;
    }
    auto* const element = reinterpret_cast<JSONValue*>(top);
    top += sizeof(JSONValue);
    return element;
  }

  void string(std::string_view text) { makeString(take(), text); }
  void key(std::string_view text) {
    slot = makeMember(reinterpret_cast<Member*>(top), text);
    top += sizeof(Member);
  }
  void integer(std::int64_t value) { makeNumber(take(), static_cast<double>(value)); }
  void real(double value) { makeNumber(take(), value); }
  void boolean(bool value) { makeBoolean(take(), value); }
  void null() { ::new (take()) JSONValue(); }
  Mark open() { return {take(), top}; }
  void close(Mark mark, bool object, std::uint32_t count, std::size_t depth) {
    JSONValue& out = *::new (mark.out) JSONValue();
    if (object) {
      JSONObject::Members& members = makeObject(out);
      if (count != 0) {
        reader.placeMembers(reinterpret_cast<const Member*>(mark.elements), count, members, depth);
      }
    } else {
      JSONValue::Array& elements = makeArray(out);
      if (count != 0) {
        JSONValue* const data = reader.carver.blocks<JSONValue>(count);
        std::memcpy(static_cast<void*>(data), static_cast<const void*>(mark.elements),
                    count * sizeof(JSONValue));
        holdBlock(elements, data, count);
      }
    }
    top = mark.elements;
  }
};

void detail::JSONAccess::Reader::restoreSmallOrder(JSONObject::Members& members,
                                                   std::size_t depth) {
  const std::size_t count = members.size_;
  Member* data = members.data_;
  std::array<PackedKey, kPackedKeys> keys;
  for (std::size_t i = 0; i < count; ++i) keys[i] = packedKey(data[i].first);
  std::array<std::uint8_t, kPackedKeys> order;
  for (std::size_t i = 0; i < count; ++i) {
    const auto moving = static_cast<std::uint8_t>(i);
    std::size_t j = i;
    for (; j > 0 && keys[moving] < keys[order[j - 1]]; --j) order[j] = order[j - 1];
    order[j] = moving;
  }
  // Of equal keys, in reading order after the sort, the last read replaces the others. A member
  // holds no address of its own parts, so it moves as its bytes.
  alignas(Member) std::array<std::byte, kPackedKeys * sizeof(Member)> buffer;
  auto* sorted = reinterpret_cast<Member*>(buffer.data());
  std::size_t kept = 0;
  for (std::size_t k = 0; k < count; ++k) {
    if (k + 1 < count && keys[order[k]] == keys[order[k + 1]]) {
      data[order[k]].~Member();
      continue;
    }
    std::memcpy(static_cast<void*>(sorted + kept++), static_cast<const void*>(data + order[k]),
                sizeof(Member));
  }
  for (std::size_t k = 0; k < kept; ++k) {
    std::memcpy(static_cast<void*>(data + k), static_cast<const void*>(sorted + k), sizeof(Member));
  }
  members.size_ = static_cast<std::uint32_t>(kept);
  if (depth >= kShapedDepths) return;
  // A shape with repeated keys would leave places empty; only others are kept.
  Shape& shape = shapes[depth];
  const std::size_t shaped = kept == count ? count : 0;
  shapeCounts[depth] = static_cast<std::uint8_t>(shaped);
  for (std::size_t k = 0; k < shaped; ++k) {
    shape.keys[k] = keys[k];
    shape.places[order[k]] = static_cast<std::uint8_t>(k);
  }
}

void detail::JSONAccess::Reader::restoreOrder(JSONObject::Members& members, bool ascii) {
  const auto compare = [ascii](std::string_view a, std::string_view b) {
    return ascii ? bytesCompared(a, b) : text::canonicalCompare(a, b);
  };
  const std::size_t count = members.size_;
  Member* data = members.data_;
  if (!ascii) {
    // Other keys may still be in canonical order, as this library writes them.
    bool ordered = true;
    for (std::size_t i = 1; ordered && i < count; ++i) {
      ordered = compare(data[i - 1].first, data[i].first) < 0;
    }
    if (ordered) return;
  }
  // Positions are sorted with equal keys in reading order, so the last of each run of equal keys
  // is the one read last, which replaces the earlier ones.
  // Small objects (nearly all) are sorted by insertion, on the stack.
  constexpr std::size_t kSmall = 16;
  std::array<std::uint32_t, kSmall> smallOrder;
  alignas(Member) std::array<std::byte, kSmall * sizeof(Member)> smallSorted;
  std::vector<std::uint32_t> largeOrder;
  std::uint32_t* order = smallOrder.data();
  if (count > kSmall) {
    largeOrder.resize(count);
    order = largeOrder.data();
  }
  for (std::size_t i = 0; i < count; ++i) order[i] = static_cast<std::uint32_t>(i);
  if (count <= kSmall) {
    for (std::size_t i = 1; i < count; ++i) {
      const std::uint32_t moving = order[i];
      std::size_t j = i;
      for (; j > 0 && compare(data[moving].first, data[order[j - 1]].first) < 0; --j) {
        order[j] = order[j - 1];
      }
      order[j] = moving;
    }
  } else {
    std::sort(order, order + count, [&](std::uint32_t a, std::uint32_t b) {
      const int comparison = compare(data[a].first, data[b].first);
      return comparison < 0 || (comparison == 0 && a < b);
    });
  }
  auto* sorted = count <= kSmall ? reinterpret_cast<Member*>(smallSorted.data())
                                 : static_cast<Member*>(::operator new(count * sizeof(Member)));
  std::size_t kept = 0;
  for (std::size_t k = 0; k < count; ++k) {
    Member& member = data[order[k]];
    if (k + 1 < count && compare(member.first, data[order[k + 1]].first) == 0) {
      member.~Member();
      continue;
    }
    // A member holds no address of its own parts, so it moves as its bytes.
    std::memcpy(static_cast<void*>(sorted + kept++), static_cast<const void*>(&member),
                sizeof(Member));
  }
  std::memcpy(static_cast<void*>(data), static_cast<const void*>(sorted), kept * sizeof(Member));
  if (count > kSmall) ::operator delete(sorted);
  members.size_ = static_cast<std::uint32_t>(kept);
}

namespace {

class PaddedCopy {
 public:
  const char* of(std::string_view text) {
    // Copying runs several times slower on some processors when the copy lies a few bytes
    // after its source's place within a page, as a text and a block of about its size often do
    // (a quarter of a settings document's parse went to it); half a page apart, it runs at full
    // speed. So the copy starts where that holds.
    constexpr std::size_t kPage = 4096;
    const std::size_t needed = text.size() + simdjson::SIMDJSON_PADDING + kPage;
    if (needed > capacity_) {
      bytes_.reset(new char[needed]);
      capacity_ = needed;
    }
    const std::size_t offset = (reinterpret_cast<std::uintptr_t>(text.data()) + kPage / 2 -
                                reinterpret_cast<std::uintptr_t>(bytes_.get())) %
                               kPage;
    char* copy = bytes_.get() + offset;
    std::memcpy(copy, text.data(), text.size());
    std::memset(copy + text.size(), 0, simdjson::SIMDJSON_PADDING);
    return copy;
  }

 private:
  std::unique_ptr<char[]> bytes_;
  std::size_t capacity_ = 0;
};

// What a thread keeps for its next documents, behind one test of its making: one parser, which
// keeps the capacity of the largest document its thread has read (a fresh one would allocate
// and fault in its buffers, several times the text's size, on every call), and the buffer the
// texts are copied into.
struct ThreadReading {
  simdjson::dom::parser parser;
  PaddedCopy copy;
};

ThreadReading& threadReading() {
  thread_local ThreadReading reading;
  return reading;
}

// Grows the parser for texts of up to `capacity` bytes; false when it cannot.
[[gnu::noinline]] bool grow(simdjson::dom::parser& parser, std::size_t capacity) {
  if (capacity > parser.max_capacity()) return false;
  if (parser.capacity() < capacity && parser.allocate(capacity, parser.max_depth())) return false;
  if (parser.doc.capacity() < capacity && parser.doc.allocate(capacity)) return false;
  parser.doc.string_buf.reset();
  return true;
}

}  // namespace

template <bool direct, bool smallOnly>
bool detail::JSONAccess::Reader::parse(std::string_view text, JSONValue& value) {
  const std::size_t capacity = std::max(text.size(), simdjson::dom::MINIMAL_DOCUMENT_CAPACITY);
  // The most the parser writes for a text of this size: texts, and words of its tape.
  const std::size_t stringBytes =
      (5 * capacity / 3 + simdjson::SIMDJSON_PADDING + 63) & ~std::size_t{63};
  const std::size_t tapeWords = (capacity + 3 + 63) & ~std::size_t{63};
  // The blocks of the value need at most 24 bytes a word of the tape: an element (24 bytes)
  // has a first word of its own, and a member (40 bytes) two (its key's and its value's first).
  static_assert(sizeof(Member) <= 2 * sizeof(JSONValue) && sizeof(JSONValue) % 8 == 0 &&
                sizeof(Member) % 8 == 0);
  // A small text's document takes a single chunk, with room for the most blocks its tape can
  // need; a larger one's blocks are sized from its tape once it is read.
  constexpr std::size_t kSmallText = kSmallTapeText;
  const bool small = text.size() <= kSmallText;
  detail::JSONChunkCarver carver;
  // Texts too many for a chunk take one of their own, after a first that holds only the document
  // (rather than a largest chunk left nearly empty).
  const std::size_t firstBytes = stringBytes + (small ? tapeWords * sizeof(JSONValue) : 0);
  const bool fits = firstBytes + 4096 <= detail::JSONChunkCarver::kLargestChunk;
  static_assert(sizeof(JSONDocument) % JSONChunkCarver::kAlignment == 0);
  JSONDocument* document =
      ::new (carver.start(sizeof(JSONDocument), fits ? firstBytes : 0)) JSONDocument{};
  document->chunks = carver.chunks();
  value.payload_.document = document;
  value.tag_ = Tag::kDocument;
  // A multiple of 64 bytes, which leaves the blocks after it aligned.
  auto* strings = reinterpret_cast<std::uint8_t*>(carver.bytes(stringBytes));
  if (small) {
    if constexpr (direct) {
      Reader reader(nullptr, strings, carver);
      TreeSink sink(reader, &document->root);
      if (smalltext::readSmallText(text, strings, sink)) return true;
    } else {
      std::array<std::uint64_t, kSmallTapeWords> smallTape;
      if (writeSmallTape(text, smallTape.data(), strings) != 0) {
        Reader reader(smallTape.data(), strings, carver);
        return reader.readInto(1, &document->root, 0, smallTape.data(), strings) != 0;
      }
    }
  }
  if constexpr (smallOnly) return false;
  ThreadReading& reading = threadReading();
  simdjson::dom::parser& parser = reading.parser;
  // The parser writes the texts into the document's first chunk, which the document keeps, so
  // that no text is copied again. The parser must not replace that buffer (as it does when it
  // grows), so it is grown first; its own buffer for texts is not kept.
  if ((parser.capacity() < capacity || parser.doc.capacity() < capacity) && !grow(parser, capacity))
    return false;
  parser.doc.string_buf.reset(strings);
  simdjson::dom::element root;
  const bool parsed = !parser.parse(reading.copy.of(text), text.size(), false).get(root);
  static_cast<void>(parser.doc.string_buf.release());
  if (!parsed) return false;
  const std::uint64_t* tape = parser.doc.tape.get();
  if (!small)
    carver.expect(((tape[0] & simdjson::internal::JSON_VALUE_MASK) + 1) * sizeof(JSONValue));
  Reader reader(tape, strings, carver);
  // The root word comes first; the value follows it.
  return reader.readInto(1, &value.payload_.document->root, 0, tape, strings) != 0;
}

bool detail::JSONAccess::parseFast(std::string_view text, JSONValue& value) {
  return Reader::parse<true, false>(text, value);
}

std::optional<JSONValue> detail::readSmallDocument(std::string_view text, bool direct) {
  JSONValue value;
  const bool read = direct ? JSONAccess::Reader::parse<true, true>(text, value)
                           : JSONAccess::Reader::parse<false, true>(text, value);
  if (!read) return std::nullopt;
  return value;
}

}  // namespace yorune
