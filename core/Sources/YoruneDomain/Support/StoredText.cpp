#include "YoruneDomain/Support/StoredText.h"

#include <cstddef>

#include "YoruneDomain/Support/Text.h"

namespace yorune {

bool hasTabOrLineBreak(std::string_view text) {
  // Each of these scalars is a grapheme break on both sides, so it always begins the character
  // that holds it: testing scalars is testing first scalars of characters.
  std::size_t offset = 0;
  while (offset < text.size()) {
    const unsigned char byte = static_cast<unsigned char>(text[offset]);
    if (byte < 0x80) {
      if (byte == '\t' || (byte >= 0x0A && byte <= 0x0D)) return true;
      ++offset;
      continue;
    }
    const char32_t scalar = text::decodeScalar(text, offset);
    if (scalar == 0x85 || scalar == 0x2028 || scalar == 0x2029) return true;
  }
  return false;
}

}  // namespace yorune
