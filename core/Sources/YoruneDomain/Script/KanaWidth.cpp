#include "YoruneDomain/Script/KanaWidth.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 87> kHalfwidth{{
    {"ア", "ｱ"},  {"イ", "ｲ"},  {"ウ", "ｳ"},  {"エ", "ｴ"},  {"オ", "ｵ"},  {"カ", "ｶ"},
    {"キ", "ｷ"},  {"ク", "ｸ"},  {"ケ", "ｹ"},  {"コ", "ｺ"},  {"サ", "ｻ"},  {"シ", "ｼ"},
    {"ス", "ｽ"},  {"セ", "ｾ"},  {"ソ", "ｿ"},  {"タ", "ﾀ"},  {"チ", "ﾁ"},  {"ツ", "ﾂ"},
    {"テ", "ﾃ"},  {"ト", "ﾄ"},  {"ナ", "ﾅ"},  {"ニ", "ﾆ"},  {"ヌ", "ﾇ"},  {"ネ", "ﾈ"},
    {"ノ", "ﾉ"},  {"ハ", "ﾊ"},  {"ヒ", "ﾋ"},  {"フ", "ﾌ"},  {"ヘ", "ﾍ"},  {"ホ", "ﾎ"},
    {"マ", "ﾏ"},  {"ミ", "ﾐ"},  {"ム", "ﾑ"},  {"メ", "ﾒ"},  {"モ", "ﾓ"},  {"ヤ", "ﾔ"},
    {"ユ", "ﾕ"},  {"ヨ", "ﾖ"},  {"ラ", "ﾗ"},  {"リ", "ﾘ"},  {"ル", "ﾙ"},  {"レ", "ﾚ"},
    {"ロ", "ﾛ"},  {"ワ", "ﾜ"},  {"ヲ", "ｦ"},  {"ン", "ﾝ"},  {"ァ", "ｧ"},  {"ィ", "ｨ"},
    {"ゥ", "ｩ"},  {"ェ", "ｪ"},  {"ォ", "ｫ"},  {"ャ", "ｬ"},  {"ュ", "ｭ"},  {"ョ", "ｮ"},
    {"ッ", "ｯ"},  {"ー", "ｰ"},  {"。", "｡"},  {"「", "｢"},  {"」", "｣"},  {"、", "､"},
    {"・", "･"},  {"ガ", "ｶﾞ"}, {"ギ", "ｷﾞ"}, {"グ", "ｸﾞ"}, {"ゲ", "ｹﾞ"}, {"ゴ", "ｺﾞ"},
    {"ザ", "ｻﾞ"}, {"ジ", "ｼﾞ"}, {"ズ", "ｽﾞ"}, {"ゼ", "ｾﾞ"}, {"ゾ", "ｿﾞ"}, {"ダ", "ﾀﾞ"},
    {"ヂ", "ﾁﾞ"}, {"ヅ", "ﾂﾞ"}, {"デ", "ﾃﾞ"}, {"ド", "ﾄﾞ"}, {"バ", "ﾊﾞ"}, {"ビ", "ﾋﾞ"},
    {"ブ", "ﾌﾞ"}, {"ベ", "ﾍﾞ"}, {"ボ", "ﾎﾞ"}, {"パ", "ﾊﾟ"}, {"ピ", "ﾋﾟ"}, {"プ", "ﾌﾟ"},
    {"ペ", "ﾍﾟ"}, {"ポ", "ﾎﾟ"}, {"ヴ", "ｳﾞ"},
}};

using HalfwidthMap =
    std::unordered_map<std::string, std::string, text::CanonicalHash, text::CanonicalEqual>;

const HalfwidthMap& halfwidthTable() {
  static const HalfwidthMap table = [] {
    HalfwidthMap map;
    for (const auto& [full, half] : kHalfwidth) map.insert_or_assign(std::string(full), half);
    return map;
  }();
  return table;
}

// The half-width form of one character under canonical equivalence, or the character itself.
std::string_view halfwidthKatakanaCharacter(std::string_view character) {
  const HalfwidthMap& table = halfwidthTable();
  const auto found = table.find(character);
  return found != table.end() ? std::string_view(found->second) : character;
}

// What each scalar of U+3000..U+30FF becomes when it is a character on its own, indexed by the
// scalar less U+3000: its half-width form, or its own bytes. Every key of the table above is one
// of these scalars, and a simple scalar (text::isSimpleScalar) is in NFC, so a lone one matches a
// key only by being it. A length of 0 marks the scalars that are not simple (U+302A..U+302F,
// U+3099, U+309A). A form fills eight bytes, so that it is copied in one fixed move.
struct NarrowForm {
  std::array<char, 7> bytes{};
  unsigned char length = 0;
};
static_assert(sizeof(NarrowForm) == 8);

constexpr std::array<NarrowForm, 256> makeNarrowForms() {
  std::array<NarrowForm, 256> forms{};
  for (std::size_t index = 0; index < forms.size(); ++index) {
    const char32_t scalar = 0x3000 + static_cast<char32_t>(index);
    if (!text::isSimpleScalar(scalar)) continue;
    forms[index].length = 3;
    forms[index].bytes[0] = static_cast<char>(0xE0 | (scalar >> 12));
    forms[index].bytes[1] = static_cast<char>(0x80 | ((scalar >> 6) & 0x3F));
    forms[index].bytes[2] = static_cast<char>(0x80 | (scalar & 0x3F));
  }
  for (const auto& [full, half] : kHalfwidth) {
    const auto lead = static_cast<unsigned char>(full[0]);
    const auto second = static_cast<unsigned char>(full[1]);
    const auto third = static_cast<unsigned char>(full[2]);
    if (full.size() != 3 || lead != 0xE3 || (second & 0xFC) != 0x80 || half.size() > 7) {
      throw "a half-width key outside U+3000..U+30FF";
    }
    NarrowForm& form = forms[((second & 0x03) << 6) | (third & 0x3F)];
    if (form.length == 0) throw "a half-width key that is not simple";
    form.length = static_cast<unsigned char>(half.size());
    for (std::size_t i = 0; i < half.size(); ++i) form.bytes[i] = half[i];
  }
  return forms;
}

constexpr std::array<NarrowForm, 256> kNarrowForms = makeNarrowForms();

// A scalar as the fast path of the half-width fold sees it: its byte length when it is a
// well-formed simple scalar (0 for any other scalar or an ill-formed byte), and for one of
// U+3000..U+30FF its form. Between two simple scalars there is always a character boundary, CR LF
// aside.
struct SimpleScalar {
  std::size_t length = 0;
  const NarrowForm* form = nullptr;
};

// The scalar that `bytes` starts with, of which `available` (> 0) are left. CR counts as not
// simple here, since it joins a following LF.
[[gnu::always_inline]] inline SimpleScalar simpleScalar(const unsigned char* bytes,
                                                        std::size_t available) {
  const unsigned char lead = bytes[0];
  if (lead < 0x80) return {lead != '\r' ? std::size_t{1} : 0, nullptr};
  if (lead >= 0xE2 && lead <= 0xEF) {
    if (available < 3 || (bytes[1] & 0xC0) != 0x80 || (bytes[2] & 0xC0) != 0x80) return {};
    if (lead == 0xE3 && (bytes[1] & 0xFC) == 0x80) {
      const NarrowForm& form = kNarrowForms[((bytes[1] & 0x03) << 6) | (bytes[2] & 0x3F)];
      return form.length != 0 ? SimpleScalar{3, &form} : SimpleScalar{};
    }
    const char32_t scalar =
        (char32_t(lead & 0x0F) << 12) | (char32_t(bytes[1] & 0x3F) << 6) | (bytes[2] & 0x3F);
    return {text::isSimpleScalar(scalar) ? std::size_t{3} : 0, nullptr};
  }
  // Two bytes from C2 to CB: U+0080..U+02FF, all simple, never overlong.
  if (lead >= 0xC2 && lead <= 0xCB && available >= 2 && (bytes[1] & 0xC0) == 0x80) {
    return {2, nullptr};
  }
  return {};
}

// Every scalar these folds touch is a three-byte UTF-8 sequence, so the folds work on the bytes:
// a lead byte is never a continuation byte, which makes a lead found anywhere the true start of a
// scalar, and ill-formed bytes pass through as they are.
bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

char32_t threeByteScalar(const unsigned char* bytes) {
  return (char32_t(bytes[0] & 0x0F) << 12) | (char32_t(bytes[1] & 0x3F) << 6) | (bytes[2] & 0x3F);
}

void storeThreeByteScalar(unsigned char* bytes, char32_t scalar) {
  bytes[0] = static_cast<unsigned char>(0xE0 | (scalar >> 12));
  bytes[1] = static_cast<unsigned char>(0x80 | ((scalar >> 6) & 0x3F));
  bytes[2] = static_cast<unsigned char>(0x80 | (scalar & 0x3F));
}

// Shifts every scalar in [first, last] by `offset`, in place; both ranges lie in U+3000..U+30FF,
// whose UTF-8 forms all begin with the byte E3.
std::string shiftKana(std::string_view from, char32_t first, char32_t last, int offset) {
  std::string result(from);
  auto* bytes = reinterpret_cast<unsigned char*>(result.data());
  const std::size_t size = result.size();
  for (std::size_t i = 0; i + 2 < size;) {
    if (bytes[i] != 0xE3) {
      ++i;
      continue;
    }
    if (isContinuation(bytes[i + 1]) && isContinuation(bytes[i + 2])) {
      const char32_t scalar = threeByteScalar(bytes + i);
      if (scalar >= first && scalar <= last) {
        storeThreeByteScalar(bytes + i, static_cast<char32_t>(static_cast<int>(scalar) + offset));
      }
      i += 3;
    } else {
      ++i;
    }
  }
  return result;
}

}  // namespace

std::string KanaWidth::hiragana(std::string_view from) {
  return shiftKana(from, 0x30A1, 0x30F6, -0x60);
}

std::string KanaWidth::katakana(std::string_view from) {
  return shiftKana(from, 0x3041, 0x3096, 0x60);
}

std::string KanaWidth::fullwidthASCII(std::string_view from) {
  // Written through a pointer into a buffer sized for the widest result: appending three bytes a
  // character to a string costs several times the conversion itself.
  std::string result(from.size() * 3, '\0');
  auto* out = reinterpret_cast<unsigned char*>(result.data());
  for (const char c : from) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte <= 0x7E) {
      storeThreeByteScalar(out, byte == 0x20 ? char32_t(0x3000) : char32_t(byte) + 0xFEE0);
      out += 3;
    } else {
      *out++ = byte;
    }
  }
  result.resize(static_cast<std::size_t>(out - reinterpret_cast<unsigned char*>(result.data())));
  return result;
}

std::string KanaWidth::halfwidthASCII(std::string_view from) {
  std::string result;
  result.reserve(from.size());
  const auto* bytes = reinterpret_cast<const unsigned char*>(from.data());
  const std::size_t size = from.size();
  std::size_t i = 0;
  while (i < size) {
    const unsigned char lead = bytes[i];
    if ((lead == 0xE3 || lead == 0xEF) && i + 2 < size && isContinuation(bytes[i + 1]) &&
        isContinuation(bytes[i + 2])) {
      const char32_t scalar = threeByteScalar(bytes + i);
      if (scalar == 0x3000) {
        result += ' ';
        i += 3;
        continue;
      }
      if (scalar >= 0xFF01 && scalar <= 0xFF5E) {
        result += static_cast<char>(scalar - 0xFEE0);
        i += 3;
        continue;
      }
    }
    result += static_cast<char>(lead);
    ++i;
  }
  return result;
}

std::string KanaWidth::halfwidthKatakana(std::string_view from) {
  // Most characters are one simple scalar followed by another (or by the end), which settles the
  // character's end without the text layer and finds its form in the direct table. Anything else
  // (a voicing mark, CR, a scalar outside the simple set, an ill-formed byte) goes one character
  // at a time through the canonical table, from a boundary the fast path has proven.
  const std::size_t size = from.size();
  const auto* bytes = reinterpret_cast<const unsigned char*>(from.data());
  // A character becomes at most twice its bytes (ガ, or カ with U+3099, becomes ｶﾞ); the slack
  // takes the padding of the last form copied.
  std::string result(size * 2 + 8, '\0');
  char* out = result.data();
  std::size_t i = 0;
  SimpleScalar current = size > 0 ? simpleScalar(bytes, size) : SimpleScalar{};
  while (i < size) {
    if (current.length != 0) {
      const std::size_t next = i + current.length;
      const SimpleScalar following =
          next < size ? simpleScalar(bytes + next, size - next) : SimpleScalar{};
      if (next == size || following.length != 0) {
        if (current.form != nullptr) {
          std::memcpy(out, current.form, sizeof(NarrowForm));
          out += current.form->length;
        } else {
          for (std::size_t n = 0; n < current.length; ++n) *out++ = from[i + n];
        }
        i = next;
        current = following;
        continue;
      }
    }
    const std::string_view character = from.substr(i, text::characterLength(from, i));
    const std::string_view converted = halfwidthKatakanaCharacter(character);
    std::memcpy(out, converted.data(), converted.size());
    out += converted.size();
    i += character.size();
    current = i < size ? simpleScalar(bytes + i, size - i) : SimpleScalar{};
  }
  result.resize(static_cast<std::size_t>(out - result.data()));
  return result;
}

std::string KanaWidth::detail::halfwidthKatakanaByCharacter(std::string_view from) {
  std::string result;
  result.reserve(from.size());
  for (const std::string_view character : text::Characters(from)) {
    result += halfwidthKatakanaCharacter(character);
  }
  return result;
}

bool KanaWidth::isKatakana(std::string_view character) {
  std::size_t offset = 0;
  while (offset < character.size()) {
    const char32_t scalar = text::decodeScalar(character, offset);
    if (scalar >= 0x30A1 && scalar <= 0x30F6) return true;
  }
  return false;
}

}  // namespace yorune
