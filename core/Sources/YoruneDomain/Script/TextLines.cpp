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
  std::vector<std::string> lines;
  std::size_t lineStart = 0;
  const text::Characters characters(of);
  for (auto it = characters.begin(); it != characters.end(); ++it) {
    if (!text::isNewline(*it)) continue;
    if (it.offset() > lineStart) lines.emplace_back(of.substr(lineStart, it.offset() - lineStart));
    lineStart = it.offset() + (*it).size();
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
