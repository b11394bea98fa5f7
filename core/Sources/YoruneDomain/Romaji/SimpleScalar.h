#pragma once

// The scalars that let the composition buffer and the edit distance skip segmentation and
// normalisation on the hot path. This is the same set as the text layer's own fast path.

namespace yorune {

/// True for a scalar that is in NFC on its own and between which and any other such scalar a
/// character boundary lies (CR before LF aside): none of them extends, joins or prepends, nor is
/// it a regional indicator or a Hangul jamo. Segmentation restarted just after one of them,
/// before another, gives the characters the whole text has from there on.
constexpr bool isSimpleScalar(char32_t c) {
  if (c < 0x300) return true;
  if (c < 0x3000) return false;
  // U+302A to U+302F and the combining voicing marks U+3099 and U+309A extend.
  if (c < 0x3100) return c < 0x302A || (c >= 0x3030 && c < 0x3099) || c >= 0x309B;
  if (c >= 0x3400 && c < 0x4DC0) return true;
  if (c >= 0x4E00 && c < 0xA000) return true;
  // Up to the half-width voicing marks U+FF9E and U+FF9F, which extend.
  return c >= 0xFF01 && c < 0xFF9E;
}

}  // namespace yorune
