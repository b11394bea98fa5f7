#include "YoruneDomain/Script/KanaWidth.h"

#include <array>
#include <cstddef>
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
  std::string result;
  result.reserve(from.size() * 3);
  for (const char c : from) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0x20) {
      result += "\u3000";
    } else if (byte >= 0x21 && byte <= 0x7E) {
      text::appendScalar(result, char32_t(byte) + 0xFEE0);
    } else {
      result += c;
    }
  }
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
  const HalfwidthMap& table = halfwidthTable();
  std::string result;
  result.reserve(from.size());
  for (const std::string_view character : text::Characters(from)) {
    const auto found = table.find(character);
    if (found != table.end()) {
      result += found->second;
    } else {
      result += character;
    }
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
