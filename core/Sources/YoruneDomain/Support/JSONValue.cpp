#include "YoruneDomain/Support/JSONValue.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <simdjson.h>

#include <nlohmann/json.hpp>

#include "YoruneDomain/Support/ASCII.h"
#include "YoruneDomain/Support/DecodingError.h"

namespace yorune {

// MARK: Blocks and chunks

namespace detail {

void* allocateJSONBlock(std::size_t bytes) { return ::operator new(bytes); }

// The size is not handed on: not every compiler enables sized release by default.
void releaseJSONBlock(void* block, std::size_t) noexcept { ::operator delete(block); }

namespace {

// A chunk begins with this header; a document's chunks form a list through it.
struct ChunkHeader {
  ChunkHeader* next;
  std::size_t bytes;
};

// A thread keeps a few released chunks for its next documents: handing them back to the system
// at once would have each parse fault its memory in afresh.
constexpr std::size_t kKeptBytesLimit = std::size_t{2} << 20;
constexpr std::size_t kKeptChunksLimit = 32;

struct KeptChunks {
  std::array<void*, kKeptChunksLimit> memory;
  std::array<std::size_t, kKeptChunksLimit> bytes;
  std::size_t count = 0;
  std::size_t totalBytes = 0;
};

thread_local KeptChunks keptChunks;
// Set once the thread's kept chunks are gone: chunks released later in its exit go straight back.
thread_local bool keptChunksClosed = false;

void freeKeptChunks() noexcept {
  for (std::size_t i = 0; i < keptChunks.count; ++i) {
    ::operator delete(keptChunks.memory[i]);
  }
  keptChunks = {};
}

struct KeptChunksRelease {
  KeptChunksRelease() = default;
  KeptChunksRelease(const KeptChunksRelease&) = delete;
  KeptChunksRelease& operator=(const KeptChunksRelease&) = delete;
  ~KeptChunksRelease() {
    freeKeptChunks();
    keptChunksClosed = true;
  }
};

thread_local KeptChunksRelease keptChunksRelease;

// Memory for a chunk of at least `bytes`: a kept chunk of up to twice that, or a new one.
ChunkHeader* newChunk(std::size_t bytes) {
  KeptChunks& kept = keptChunks;
  for (std::size_t i = kept.count; i-- > 0;) {
    if (kept.bytes[i] < bytes || kept.bytes[i] / 2 > bytes) continue;
    auto* chunk = static_cast<ChunkHeader*>(kept.memory[i]);
    const std::size_t keptBytes = kept.bytes[i];
    --kept.count;
    kept.memory[i] = kept.memory[kept.count];
    kept.bytes[i] = kept.bytes[kept.count];
    kept.totalBytes -= keptBytes;
    return ::new (chunk) ChunkHeader{nullptr, keptBytes};
  }
  return ::new (::operator new(bytes)) ChunkHeader{nullptr, bytes};
}

void releaseChunk(ChunkHeader* chunk) noexcept {
  const std::size_t bytes = chunk->bytes;
  KeptChunks& kept = keptChunks;
  if (!keptChunksClosed && kept.count < kKeptChunksLimit &&
      kept.totalBytes + bytes <= kKeptBytesLimit) {
    // Its first use in a thread arranges for the thread's kept chunks to be freed at its exit.
    static_cast<void>(&keptChunksRelease);
    kept.memory[kept.count] = chunk;
    kept.bytes[kept.count] = bytes;
    ++kept.count;
    kept.totalBytes += bytes;
    return;
  }
  ::operator delete(static_cast<void*>(chunk));
}

// Hands out the blocks of one document, in its chunks.
class ChunkCarver {
 public:
  // A new document that needs at most `bytes` of blocks.
  JSONDocument* start(std::size_t bytes) {
    static_assert(sizeof(ChunkHeader) % kAlignment == 0 && sizeof(JSONDocument) % kAlignment == 0);
    const std::size_t needed = sizeof(ChunkHeader) + sizeof(JSONDocument) + bytes;
    const std::size_t chunkBytes = std::min(needed, kLargestChunk);
    remaining_ = needed - chunkBytes;
    ChunkHeader* chunk = newChunk(chunkBytes);
    char* memory = reinterpret_cast<char*>(chunk + 1);
    document_ = ::new (memory) JSONDocument{};
    document_->chunks = chunk;
    next_ = memory + sizeof(JSONDocument);
    end_ = reinterpret_cast<char*>(chunk) + chunk->bytes;
    return document_;
  }

  // The document may need up to `bytes` of blocks beyond its chunks so far.
  void expect(std::size_t bytes) { remaining_ = bytes; }

  char* bytes(std::size_t count) {
    if (count > static_cast<std::size_t>(end_ - next_)) return refill(count);
    char* block = next_;
    next_ += count;
    return block;
  }

  // Every block is a multiple of 8 bytes, chunks start so aligned, and so does every block.
  template <class T>
  T* blocks(std::size_t count) {
    static_assert(alignof(T) <= kAlignment && sizeof(T) % kAlignment == 0);
    return reinterpret_cast<T*>(bytes(count * sizeof(T)));
  }

  // The heap serves blocks of up to 32 MB (its own bookkeeping included) again once they are
  // released, while larger ones come straight from the system and fault in afresh for every
  // document; so a document takes as few chunks as it can, each somewhat below that size.
  static constexpr std::size_t kLargestChunk = (std::size_t{32} << 20) - (std::size_t{64} << 10);

 private:
  static constexpr std::size_t kAlignment = alignof(std::max_align_t) / 2;
  static constexpr std::size_t kSmallestRefill = std::size_t{64} << 10;

  char* refill(std::size_t count) {
    const std::size_t bytes =
        remaining_ != 0 ? std::min(remaining_, kLargestChunk) : kSmallestRefill;
    // A block too large for a chunk's tail would waste it: it gets a chunk of its own.
    if (count > bytes / 4) {
      ChunkHeader* own = newChunk(sizeof(ChunkHeader) + count);
      link(own);
      remaining_ -= std::min(remaining_, count);
      return reinterpret_cast<char*>(own + 1);
    }
    remaining_ -= std::min(remaining_, bytes);
    ChunkHeader* chunk = newChunk(bytes);
    link(chunk);
    next_ = reinterpret_cast<char*>(chunk + 1) + count;
    end_ = reinterpret_cast<char*>(chunk) + chunk->bytes;
    return reinterpret_cast<char*>(chunk + 1);
  }

  void link(ChunkHeader* chunk) {
    auto* first = static_cast<ChunkHeader*>(document_->chunks);
    // The first chunk stays first: it holds the document.
    chunk->next = first->next;
    first->next = chunk;
  }

  JSONDocument* document_ = nullptr;
  // What the document may still need beyond its chunks so far.
  std::size_t remaining_ = 0;
  char* next_ = nullptr;
  char* end_ = nullptr;
};

void releaseDocument(JSONDocument* document) noexcept {
  auto* chunk = static_cast<ChunkHeader*>(document->chunks);
  if (document->reachedForChange) document->~JSONDocument();
  while (chunk != nullptr) {
    ChunkHeader* next = chunk->next;
    releaseChunk(chunk);
    chunk = next;
  }
}

}  // namespace

void releaseKeptJSONChunks() noexcept { freeKeptChunks(); }

}  // namespace detail

// MARK: Strings

JSONString::JSONString(std::string_view text) {
  if (text.size() <= kInlineCapacity) {
    if (!text.empty()) std::memcpy(bytes_.data(), text.data(), text.size());
    bytes_[kFlagsByte] = static_cast<std::uint8_t>(kInline | text.size() << kSizeShift);
    return;
  }
  if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("JSON string is too long");
  }
  auto* block = static_cast<char*>(detail::allocateJSONBlock(text.size()));
  std::memcpy(block, text.data(), text.size());
  const auto size = static_cast<std::uint32_t>(text.size());
  std::memcpy(bytes_.data(), &block, sizeof block);
  std::memcpy(bytes_.data() + sizeof block, &size, sizeof size);
}

// MARK: Release and copy

constexpr std::size_t kMaximumDepth = 512;

// What the value's members may reach of one another's insides, in one place.
struct detail::JSONAccess {
  using Tag = JSONValue::Tag;
  using Member = JSONObject::value_type;

  static bool isNonEmptyContainer(const JSONValue& value) {
    return (value.tag_ == Tag::kArray && !value.payload_.array.empty()) ||
           (value.tag_ == Tag::kObject && !value.payload_.object.empty());
  }

  static bool hasNonEmptyContainerChild(const JSONValue& value) {
    if (value.tag_ == Tag::kArray) {
      for (const JSONValue& element : value.payload_.array) {
        if (isNonEmptyContainer(element)) return true;
      }
    } else if (value.tag_ == Tag::kObject) {
      for (const Member& member : value.payload_.object) {
        if (isNonEmptyContainer(member.second)) return true;
      }
    }
    return false;
  }

  // Takes the children of `value` that hold non-empty containers onto `pending`; what stays
  // behind is at most two levels deep and can be destroyed the ordinary way.
  static void takeContainerChildren(JSONValue& value, JSONValue::Array& pending) {
    if (value.tag_ == Tag::kArray) {
      for (JSONValue& element : value.payload_.array) {
        if (hasNonEmptyContainerChild(element)) pending.append(element);
      }
    } else if (value.tag_ == Tag::kObject) {
      for (Member& member : value.payload_.object) {
        if (hasNonEmptyContainerChild(member.second)) pending.append(member.second);
      }
    }
  }

  // Releases what lies below `value` through an explicit stack, for trees of any depth.
  static void releaseIteratively(JSONValue& value) {
    JSONValue::Array pending;
    takeContainerChildren(value, pending);
    while (!pending.empty()) {
      JSONValue next;
      next.steal(pending.back());
      pending.pop_back();
      takeContainerChildren(next, pending);
    }
  }

  // Empties the containers below `value`, deepest first, so that destroying it is shallow.
  // Ordinary documents are released by plain recursion; below `kRecursiveReleaseDepth` levels
  // the explicit stack takes over, so no depth of nesting exhausts the call stack. A parsed
  // document inside the value is a leaf here: its own release starts afresh.
  static constexpr std::size_t kRecursiveReleaseDepth = 64;

  static void releaseChild(JSONValue& child, std::size_t depth) {
    if (!isNonEmptyContainer(child)) return;
    if (depth == kRecursiveReleaseDepth) {
      releaseIteratively(child);
      return;
    }
    release(child, depth + 1);
    if (child.tag_ == Tag::kArray) {
      child.payload_.array.clear();
    } else {
      child.payload_.object.clear();
    }
  }

  static void release(JSONValue& value, std::size_t depth) {
    if (value.tag_ == Tag::kArray) {
      for (JSONValue& element : value.payload_.array) releaseChild(element, depth);
    } else {
      for (Member& member : value.payload_.object) releaseChild(member.second, depth);
    }
  }

  // Copies the containers below `source`, itself a non-empty container, into `target`, a null
  // value, depth first through an explicit stack of the containers open, for trees of any depth.
  // Each container copied has room for all its elements before the first is made, so the open
  // ones never move. Throws what an allocation throws, leaving `target` whole.
  static void copyContainers(JSONValue& target, const JSONValue& source) {
    struct Open {
      const JSONValue* source;
      JSONValue* target;
      std::size_t next;
    };
    constexpr std::size_t kOnStack = 32;
    std::array<Open, kOnStack> onStack;
    std::vector<Open> deeper;
    std::size_t depth = 0;
    const auto open = [&](const JSONValue& from, JSONValue& to) {
      if (from.tag_ == Tag::kArray) {
        ::new (&to.payload_.array) JSONValue::Array();
        to.tag_ = Tag::kArray;
        to.payload_.array.reserve(from.payload_.array.size());
      } else {
        ::new (&to.payload_.object) JSONObject();
        to.tag_ = Tag::kObject;
        to.payload_.object.members_.reserve(from.payload_.object.size());
      }
      if (depth < kOnStack) {
        onStack[depth] = {&from, &to, 0};
      } else {
        deeper.push_back({&from, &to, 0});
      }
      ++depth;
    };
    // Makes the next element of the open container in `place`: a scalar, a string or an empty
    // container at once; true when it is a container to open.
    const auto copyElement = [&](JSONValue& place, const JSONValue& element) {
      const JSONValue& from = element.self();
      if (!isNonEmptyContainer(from)) {
        place.copyFrom(from);
        return false;
      }
      open(from, place);
      return true;
    };
    open(source, target);
    while (depth > 0) {
      Open& top = depth <= kOnStack ? onStack[depth - 1] : deeper.back();
      bool opened = false;
      if (top.source->tag_ == Tag::kArray) {
        const JSONValue::Array& elements = top.source->payload_.array;
        JSONValue::Array& copied = top.target->payload_.array;
        while (!opened && top.next < elements.size()) {
          JSONValue& place = *::new (copied.data_ + copied.size_) JSONValue();
          ++copied.size_;
          opened = copyElement(place, elements[top.next++]);
        }
      } else {
        const JSONObject::Members& members = top.source->payload_.object.members_;
        JSONObject::Members& copied = top.target->payload_.object.members_;
        while (!opened && top.next < members.size()) {
          const Member& member = members[top.next++];
          Member& place = *::new (copied.data_ + copied.size_) Member(
              std::piecewise_construct, std::forward_as_tuple(member.first.view()), std::tuple<>());
          ++copied.size_;
          opened = copyElement(place.second, member.second);
        }
      }
      // `top` may have moved as a container was opened; one left with nothing to copy closes.
      if (opened) continue;
      if (depth > kOnStack) deeper.pop_back();
      --depth;
    }
  }

  // MARK: Reading

  // The fast reader: simdjson's DOM parser, whose tape is then walked into a document. It
  // answers false for anything it does not read (a number beyond 64-bit integers among them),
  // and the careful reader below then gives the verdict and its message, so the two readers
  // never disagree on what is accepted.
  //
  // The tape is simdjson's documented layout: one word a scalar (two for a number), a
  // container's first word holding the index past its end and its element count.
  struct Reader {
    Reader(const std::uint64_t* tape, const std::uint8_t* strings, detail::ChunkCarver& carver)
        : tape(tape), strings(strings), carver(carver) {}

    const std::uint64_t* tape;
    // The parser's strings, which the document then keeps: its texts and keys point into them.
    const std::uint8_t* strings;
    detail::ChunkCarver& carver;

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
      const auto count =
          static_cast<std::size_t>((word >> 32) & simdjson::internal::JSON_COUNT_MASK);
      if (count < simdjson::internal::JSON_COUNT_MASK) return count;
      std::size_t counted = 0;
      for (std::size_t next = index + 1; next < end; ++counted) {
        next = object ? after(next + 1) : after(next);
      }
      return counted;
    }

    template <class Number>
    Number numberAt(std::size_t index) const {
      Number value;
      std::memcpy(&value, &tape[index], sizeof value);
      return value;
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
    // kept are put in order afterwards.
    struct Shape {
      std::size_t count = 0;
      std::array<PackedKey, kPackedKeys> keys;
      std::array<std::uint8_t, kPackedKeys> places;
    };
    static constexpr std::size_t kShapedDepths = 8;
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

    // Each text lies in the buffer the parser wrote it into, followed by a NUL and then the next
    // text's size and bytes or the buffer's room for more (64 bytes at least, after the last
    // text); an empty key of a member is held within its 16 bytes. So the 16 bytes from a key's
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

    // Negative, zero or positive as `a` sorts before, with or after `b` byte by byte.
    static int bytesCompared(std::string_view a, std::string_view b) {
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
      for (std::size_t i = 0; i < key.size(); i += 8)
        bits |= wordAt(key.data() + i, key.size() - i);
      return (bits & kHighBits) == 0;
    }
  };

  static bool parseFast(std::string_view text, JSONValue& value);
};

[[gnu::always_inline]] inline std::size_t detail::JSONAccess::Reader::readInto(
    std::size_t index, JSONValue* out, std::size_t depth, const std::uint64_t* tape,
    const std::uint8_t* strings) {
  using simdjson::internal::tape_type;
  const std::uint64_t word = tape[index];
  JSONValue& value = *::new (out) JSONValue();
  switch (static_cast<tape_type>(word >> 56)) {
    case tape_type::STRING:
      makeText(&value.payload_.string, stringAt(strings, word));
      value.tag_ = Tag::kString;
      return index + 1;
    case tape_type::DOUBLE:
      value.payload_.number = numberAt<double>(index + 1);
      value.tag_ = Tag::kNumber;
      return index + 2;
    case tape_type::INT64:
      value.payload_.number = static_cast<double>(numberAt<std::int64_t>(index + 1));
      value.tag_ = Tag::kNumber;
      return index + 2;
    case tape_type::UINT64:
      value.payload_.number = static_cast<double>(numberAt<std::uint64_t>(index + 1));
      value.tag_ = Tag::kNumber;
      return index + 2;
    case tape_type::TRUE_VALUE:
    case tape_type::FALSE_VALUE:
      value.payload_.boolean = static_cast<tape_type>(word >> 56) == tape_type::TRUE_VALUE;
      value.tag_ = Tag::kBoolean;
      return index + 1;
    case tape_type::NULL_VALUE:
      return index + 1;
    case tape_type::START_ARRAY:
      return readArray(index, value, depth);
    case tape_type::START_OBJECT:
      return readObject(index, value, depth);
    case tape_type::ROOT:
    case tape_type::END_ARRAY:
    case tape_type::END_OBJECT:
      break;
  }
  return 0;
}

// A container's size is set before its elements are read: a document that is not read is
// released with its chunks, never walked.
std::size_t detail::JSONAccess::Reader::readArray(std::size_t index, JSONValue& out,
                                                  std::size_t depth) {
  if (depth == kMaximumDepth) return 0;
  JSONValue::Array& elements = *::new (&out.payload_.array) JSONValue::Array();
  out.tag_ = Tag::kArray;
  const std::uint64_t* const tape = this->tape;
  const std::uint8_t* const strings = this->strings;
  const auto end = static_cast<std::size_t>(static_cast<std::uint32_t>(tape[index])) - 1;
  const std::size_t count = elementCount(index, end, false);
  if (count == 0) return end + 1;
  JSONValue* const data = carver.blocks<JSONValue>(count);
  elements.data_ = data;
  elements.size_ = static_cast<std::uint32_t>(count);
  elements.flags_ = kChunkFlags;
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
  JSONObject::Members& members = (::new (&out.payload_.object) JSONObject())->members_;
  out.tag_ = Tag::kObject;
  const std::uint64_t* const tape = this->tape;
  const std::uint8_t* const strings = this->strings;
  const auto end = static_cast<std::size_t>(static_cast<std::uint32_t>(tape[index])) - 1;
  const std::size_t count = elementCount(index, end, true);
  if (count == 0) return end + 1;
  Member* const data = carver.blocks<Member>(count);
  members.data_ = data;
  members.size_ = static_cast<std::uint32_t>(count);
  members.flags_ = kChunkFlags;
  std::size_t next = index + 1;
  std::size_t i = 0;
  // While the keys match the last shape at this depth, each member goes straight to its place;
  // an object that matches it to the end is done.
  if (depth < kShapedDepths && count == shapes[depth].count) {
    const Shape& shape = shapes[depth];
    for (; i < count; ++i) {
      if (next >= end) return 0;
      const std::string_view key = stringAt(strings, tape[next]);
      if (key.size() > kPackedKeyBytes || packedKey(key) != shape.keys[i]) break;
      Member* const member = data + shape.places[i];
      makeText(&member->first, key);
      next = readInto(next + 1, &member->second, depth + 1, tape, strings);
      if (next == 0) return 0;
    }
    if (i == count) return next == end ? end + 1 : 0;
    backToReadingOrder(data, shape, i);
  }
  // Members are read in the order of the text, and put in order afterwards when their keys were
  // not ascending.
  KeyFacts facts;
  for (std::size_t k = 0; k < i; ++k) facts.note(data[k].first, k);
  for (; i < count; ++i) {
    if (next >= end) return 0;
    const std::string_view key = stringAt(strings, tape[next]);
    facts.note(key, i);
    Member* const member = data + i;
    makeText(&member->first, key);
    next = readInto(next + 1, &member->second, depth + 1, tape, strings);
    if (next == 0) return 0;
  }
  if (next != end) return 0;
  const bool ascii = (facts.bits & kHighBits) == 0;
  if (facts.ordered && (ascii || facts.nfc)) return end + 1;
  if (ascii && facts.allShort && count <= kPackedKeys) {
    restoreSmallOrder(members, depth);
  } else {
    restoreOrder(members, ascii);
  }
  return end + 1;
}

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
  shape.count = kept == count ? count : 0;
  for (std::size_t k = 0; k < shape.count; ++k) {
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

// One parser a thread, kept for the next document: a fresh one would allocate and fault in its
// buffers (several times the text's size) on every call. It keeps the capacity of the largest
// document its thread has read.
simdjson::dom::parser& threadParser() {
  thread_local simdjson::dom::parser parser;
  return parser;
}

// The parser reads a little past a text's end, so it reads a copy with room after it. Left to
// the parser, that copy would be a fresh block on every call; a thread's one buffer, kept like
// the parser's, is reused instead.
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

thread_local PaddedCopy paddedCopy;

}  // namespace

// Reads the text into `value`, a fresh null; false for anything the fast reader does not read,
// leaving `value` to be released.
bool detail::JSONAccess::parseFast(std::string_view text, JSONValue& value) {
  simdjson::dom::parser& parser = threadParser();
  // The parser writes the texts into the document's first chunk, which the document keeps, so
  // that no text is copied again. The parser must not replace that buffer (as it does when it
  // grows), so it is grown first; its own buffer for texts is not kept.
  const std::size_t capacity = std::max(text.size(), simdjson::dom::MINIMAL_DOCUMENT_CAPACITY);
  if (capacity > parser.max_capacity()) return false;
  if (parser.capacity() < capacity && parser.allocate(capacity, parser.max_depth())) return false;
  if (parser.doc.capacity() < capacity && parser.doc.allocate(capacity)) return false;
  parser.doc.string_buf.reset();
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
  constexpr std::size_t kSmallText = 256;
  const bool small = text.size() <= kSmallText;
  detail::ChunkCarver carver;
  // Texts too many for a chunk take one of their own, after a first that holds only the document
  // (rather than a largest chunk left nearly empty).
  const std::size_t firstBytes = stringBytes + (small ? tapeWords * sizeof(JSONValue) : 0);
  const bool fits = firstBytes + 4096 <= detail::ChunkCarver::kLargestChunk;
  value.payload_.document = carver.start(fits ? firstBytes : 0);
  value.tag_ = Tag::kDocument;
  // A multiple of 64 bytes, which leaves the blocks after it aligned.
  auto* strings = reinterpret_cast<std::uint8_t*>(carver.bytes(stringBytes));
  parser.doc.string_buf.reset(strings);
  simdjson::dom::element root;
  const bool parsed = !parser.parse(paddedCopy.of(text), text.size(), false).get(root);
  static_cast<void>(parser.doc.string_buf.release());
  if (!parsed) return false;
  const std::uint64_t* tape = parser.doc.tape.get();
  if (!small)
    carver.expect(((tape[0] & simdjson::internal::JSON_VALUE_MASK) + 1) * sizeof(JSONValue));
  Reader reader(tape, strings, carver);
  // The root word comes first; the value follows it.
  return reader.readInto(1, &value.payload_.document->root, 0, tape, strings) != 0;
}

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
    if (open_.size() == kMaximumDepth) {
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

// MARK: Writing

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

// MARK: Object members

namespace {

bool keyBefore(const JSONObject::value_type& member, std::string_view key) {
  return text::canonicalCompare(member.first, key) < 0;
}

}  // namespace

JSONObject::JSONObject(std::initializer_list<value_type> members) {
  members_.reserve(members.size());
  for (const value_type& member : members) try_emplace(member.first.view(), member.second);
}

JSONObject::iterator JSONObject::lower_bound(std::string_view key) {
  return std::lower_bound(members_.begin(), members_.end(), key, keyBefore);
}

JSONObject::const_iterator JSONObject::lower_bound(std::string_view key) const {
  return std::lower_bound(members_.begin(), members_.end(), key, keyBefore);
}

JSONObject::iterator JSONObject::find(std::string_view key) {
  const auto position = lower_bound(key);
  if (position == members_.end() || text::canonicalCompare(position->first, key) != 0) {
    return members_.end();
  }
  return position;
}

JSONObject::const_iterator JSONObject::find(std::string_view key) const {
  const auto position = lower_bound(key);
  if (position == members_.end() || text::canonicalCompare(position->first, key) != 0) {
    return members_.end();
  }
  return position;
}

JSONValue& JSONObject::at(std::string_view key) {
  const auto position = find(key);
  if (position == members_.end()) throw std::out_of_range("JSON object has no such member");
  return position->second;
}

const JSONValue& JSONObject::at(std::string_view key) const {
  const auto position = find(key);
  if (position == members_.end()) throw std::out_of_range("JSON object has no such member");
  return position->second;
}

JSONValue& JSONObject::operator[](std::string_view key) { return try_emplace(key).first->second; }

std::pair<JSONObject::iterator, bool> JSONObject::insert(value_type member) {
  return try_emplace(member.first.view(), std::move(member.second));
}

std::size_t JSONObject::erase(std::string_view key) {
  const auto position = find(key);
  if (position == members_.end()) return 0;
  members_.erase(position);
  return 1;
}

bool JSONObject::operator==(const JSONObject& other) const {
  if (members_.size() != other.members_.size()) return false;
  for (std::size_t i = 0; i < members_.size(); ++i) {
    if (!text::canonicallyEqual(members_[i].first, other.members_[i].first) ||
        !(members_[i].second == other.members_[i].second)) {
      return false;
    }
  }
  return true;
}

void JSONObject::sortReadMembers() {
  const std::size_t count = members_.size();
  if (count < 2) return;
  // ASCII keys (what records and most writers use) are in canonical order when their bytes are.
  const bool ascii = std::all_of(members_.begin(), members_.end(), [](const value_type& member) {
    return ascii::isASCII(member.first);
  });
  const auto compare = [ascii](std::string_view a, std::string_view b) {
    return ascii ? a.compare(b) : text::canonicalCompare(a, b);
  };
  bool ordered = true;
  for (std::size_t i = 1; ordered && i < count; ++i) {
    ordered = compare(members_[i - 1].first, members_[i].first) < 0;
  }
  if (ordered) return;
  // The positions are sorted, equal keys in reading order so the last of each run is the one
  // read last, and each member is then moved once.
  constexpr std::size_t kOnStack = 64;
  std::array<std::uint32_t, kOnStack> small;
  std::vector<std::uint32_t> large;
  std::uint32_t* order = small.data();
  if (count > kOnStack) {
    large.resize(count);
    order = large.data();
  }
  for (std::size_t i = 0; i < count; ++i) order[i] = static_cast<std::uint32_t>(i);
  std::sort(order, order + count, [&](std::uint32_t a, std::uint32_t b) {
    const int comparison = compare(members_[a].first, members_[b].first);
    return comparison < 0 || (comparison == 0 && a < b);
  });
  Members sorted;
  sorted.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (i + 1 < count && compare(members_[order[i]].first, members_[order[i + 1]].first) == 0) {
      continue;
    }
    sorted.append(members_[order[i]]);
  }
  members_ = std::move(sorted);
}

void JSONValue::destroy() noexcept {
  switch (tag_) {
    case kString:
      payload_.string.~String();
      break;
    case kArray:
      if (!payload_.array.empty()) detail::JSONAccess::release(*this, 0);
      payload_.array.~Array();
      break;
    case kObject:
      if (!payload_.object.empty()) detail::JSONAccess::release(*this, 0);
      payload_.object.~Object();
      break;
    case kDocument:
      detail::releaseDocument(payload_.document);
      break;
    case kBoolean:
    case kNumber:
    case kNull:
      break;
  }
  tag_ = kNull;
}

void JSONValue::copyFrom(const JSONValue& other) {
  // A copy of a document is a value of its own, on the heap.
  const JSONValue& source = other.self();
  switch (source.tag_) {
    case kBoolean:
      payload_.boolean = source.payload_.boolean;
      break;
    case kNumber:
      payload_.number = source.payload_.number;
      break;
    case kString:
      ::new (&payload_.string) String(source.payload_.string.view());
      break;
    case kArray:
    case kObject:
      if (detail::JSONAccess::isNonEmptyContainer(source)) {
        // Built apart, so that a copy cut short by a failed allocation is released whole.
        JSONValue copy;
        detail::JSONAccess::copyContainers(copy, source);
        steal(copy);
        return;
      }
      if (source.tag_ == kArray) {
        ::new (&payload_.array) Array();
      } else {
        ::new (&payload_.object) Object();
      }
      break;
    case kNull:
    case kDocument:
      break;
  }
  tag_ = source.tag_;
}

JSONValue JSONValue::boolean(bool value) {
  JSONValue result;
  result.payload_.boolean = value;
  result.tag_ = kBoolean;
  return result;
}

JSONValue JSONValue::number(double value) {
  JSONValue result;
  result.payload_.number = value;
  result.tag_ = kNumber;
  return result;
}

JSONValue JSONValue::string(std::string_view value) {
  JSONValue result;
  ::new (&result.payload_.string) String(value);
  result.tag_ = kString;
  return result;
}

JSONValue JSONValue::array(Array value) {
  JSONValue result;
  ::new (&result.payload_.array) Array(std::move(value));
  result.tag_ = kArray;
  return result;
}

JSONValue JSONValue::object(Object value) {
  JSONValue result;
  ::new (&result.payload_.object) Object(std::move(value));
  result.tag_ = kObject;
  return result;
}

const JSONValue* JSONValue::member(std::string_view key) const {
  const Object* object = objectValue();
  if (object == nullptr) return nullptr;
  const auto position = object->find(key);
  return position == object->end() ? nullptr : &position->second;
}

std::optional<std::int64_t> JSONValue::integerValue() const {
  const double* value = numberValue();
  if (value == nullptr || !std::isfinite(*value) || std::trunc(*value) != *value) {
    return std::nullopt;
  }
  // 2^63 is exactly representable; the range is [-2^63, 2^63).
  constexpr double kLimit = 9223372036854775808.0;
  if (*value < -kLimit || *value >= kLimit) return std::nullopt;
  return static_cast<std::int64_t>(*value);
}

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

std::string JSONValue::compactText() const { return writeText(*this, false); }

std::string JSONValue::prettyText() const { return writeText(*this, true); }

bool JSONValue::operator==(const JSONValue& other) const {
  std::vector<std::pair<const JSONValue*, const JSONValue*>> pending;
  const JSONValue* a = this;
  const JSONValue* b = &other;
  while (true) {
    if (a->kind() != b->kind()) return false;
    switch (a->kind()) {
      case Kind::boolean:
        if (*a->boolValue() != *b->boolValue()) return false;
        break;
      case Kind::number:
        if (!(*a->numberValue() == *b->numberValue())) return false;
        break;
      case Kind::string:
        if (!text::canonicallyEqual(*a->stringValue(), *b->stringValue())) return false;
        break;
      case Kind::array: {
        const Array& left = *a->arrayValue();
        const Array& right = *b->arrayValue();
        if (left.size() != right.size()) return false;
        for (std::size_t i = 0; i < left.size(); ++i) pending.emplace_back(&left[i], &right[i]);
        break;
      }
      case Kind::object: {
        const Object& left = *a->objectValue();
        const Object& right = *b->objectValue();
        if (left.size() != right.size()) return false;
        // Both maps are in the same canonical order, so equal maps pair up member by member.
        for (auto l = left.begin(), r = right.begin(); l != left.end(); ++l, ++r) {
          if (!text::canonicallyEqual(l->first, r->first)) return false;
          pending.emplace_back(&l->second, &r->second);
        }
        break;
      }
      case Kind::null:
        break;
    }
    if (pending.empty()) return true;
    a = pending.back().first;
    b = pending.back().second;
    pending.pop_back();
  }
}

std::string description(const JSONValue& value) {
  switch (value.kind()) {
    case JSONValue::Kind::boolean:
      return "bool";
    case JSONValue::Kind::number:
      return "number";
    case JSONValue::Kind::string:
      return "string(length: " + std::to_string(text::characterCount(*value.stringValue())) + ")";
    case JSONValue::Kind::array:
      return "array(" + std::to_string(value.arrayValue()->size()) + ")";
    case JSONValue::Kind::object:
      return "object(" + std::to_string(value.objectValue()->size()) + ")";
    case JSONValue::Kind::null:
      return "null";
  }
  return "null";
}

std::ostream& operator<<(std::ostream& out, const JSONValue& value) {
  return out << description(value);
}

}  // namespace yorune
