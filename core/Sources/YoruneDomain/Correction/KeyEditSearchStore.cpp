#include "YoruneDomain/Correction/KeyEditSearchStore.h"

#include <array>

#include "YoruneDomain/Support/Text.h"

namespace yorune::KeyEditSearch::detail {

std::vector<KeyEditSearch::Edit> FoundEdits::edits() const {
  std::vector<KeyEditSearch::Edit> result;
  result.reserve(size());
  for (std::size_t index = 0; index < size(); ++index) result.push_back(edit(index));
  return result;
}

std::optional<bool> FoundEdits::keysPrecedeWherePart(std::size_t a, std::size_t b) const {
  const Text& x = entries_[a].keys;
  const Text& y = entries_[b].keys;
  const std::size_t xSize = x.prefix + x.changedSize + keys_.size() - x.suffixStart;
  const std::size_t ySize = y.prefix + y.changedSize + keys_.size() - y.suffixStart;
  // Compared a piece at a time, each contiguous in both.
  std::size_t at = std::min(x.prefix, y.prefix);
  while (at < xSize && at < ySize) {
    const std::string_view p = runAt(x, keys_, at);
    const std::string_view q = runAt(y, keys_, at);
    const std::size_t length = std::min(p.size(), q.size());
    const std::size_t same = commonPrefix(p.substr(0, length), q.substr(0, length));
    at += same;
    if (same < length) break;
  }
  // The scalar each parts at starts where both still hold the same bytes.
  std::size_t start = at;
  while (start > 0 && start < std::max(xSize, ySize) &&
         isContinuationByte(byteAt(at < xSize ? x : y, keys_, start))) {
    --start;
  }
  // True when the text ends at `start`, or holds there a simple scalar before another or its end.
  const auto partsSimply = [&](const Text& made, std::size_t size) {
    std::size_t offset = start;
    for (int scalar = 0; scalar < 2 && offset < size; ++scalar) {
      // Mostly ASCII, a simple scalar of one byte.
      if (static_cast<unsigned char>(byteAt(made, keys_, offset)) < 0x80) {
        ++offset;
        continue;
      }
      std::array<char, 4> bytes{};
      const std::size_t length = std::min<std::size_t>(bytes.size(), size - offset);
      for (std::size_t index = 0; index < length; ++index) {
        bytes[index] = byteAt(made, keys_, offset + index);
      }
      std::size_t next = 0;
      if (!text::isSimpleScalar(text::decodeScalar(std::string_view(bytes.data(), length), next))) {
        return false;
      }
      offset += next;
    }
    return true;
  };
  if (!partsSimply(x, xSize) || !partsSimply(y, ySize)) return std::nullopt;
  if (at == xSize || at == ySize) return at == xSize && at < ySize;
  // As `std::string` orders them, by unsigned bytes.
  return static_cast<unsigned char>(byteAt(x, keys_, at)) <
         static_cast<unsigned char>(byteAt(y, keys_, at));
}

std::string FoundEdits::text(const Text& made, std::string_view original) const {
  std::string result;
  result.reserve(made.prefix + made.changedSize + original.size() - made.suffixStart);
  result.append(original, 0, made.prefix);
  result.append(changed_, made.changedStart, made.changedSize);
  result.append(original, made.suffixStart);
  return result;
}

}  // namespace yorune::KeyEditSearch::detail
