#include "YoruneDomain/Script/TextLines.h"

#include <cstddef>

#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

bool isTrimmedCharacter(std::string_view character) {
  return character == " " || character == "\u3000" || character == "\t";
}

}  // namespace

std::vector<std::string> nonEmptyLines(std::string_view of) {
  // Every newline scalar is a character on its own (grapheme rules break around controls and
  // separators, CR LF aside), and each one's leading byte can only start a scalar, so the breaks
  // are found in the bytes without walking characters.
  std::vector<std::string> lines;
  std::size_t lineStart = 0;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(of[i]); };
  for (std::size_t i = 0; i < of.size();) {
    const unsigned char b = byte(i);
    std::size_t breakLength = 0;
    if (b >= 0x0A && b <= 0x0D) {
      breakLength = b == 0x0D && i + 1 < of.size() && of[i + 1] == '\n' ? 2 : 1;
    } else if (b == 0xC2 && i + 1 < of.size() && byte(i + 1) == 0x85) {
      breakLength = 2;
    } else if (b == 0xE2 && i + 2 < of.size() && byte(i + 1) == 0x80 &&
               (byte(i + 2) == 0xA8 || byte(i + 2) == 0xA9)) {
      breakLength = 3;
    }
    if (breakLength == 0) {
      ++i;
      continue;
    }
    if (i > lineStart) lines.emplace_back(of.substr(lineStart, i - lineStart));
    i += breakLength;
    lineStart = i;
  }
  if (of.size() > lineStart) lines.emplace_back(of.substr(lineStart));
  return lines;
}

std::string trimmed(std::string_view text) {
  const text::Characters characters(text);
  auto it = characters.begin();
  while (it != characters.end() && isTrimmedCharacter(*it)) ++it;
  // The end is found going forwards: the last kept character ends the text.
  std::size_t start = it.offset();
  std::size_t end = start;
  for (; it != characters.end(); ++it) {
    if (!isTrimmedCharacter(*it)) end = it.offset() + (*it).size();
  }
  return std::string(text.substr(start, end - start));
}

}  // namespace yorune
