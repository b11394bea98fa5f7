/*
 * Works out what is being typed inside a `{...}` placeholder of a template, lists the reference
 * items that fit and inserts the chosen one. `typing` classifies the open placeholder at the end
 * of the text before the caret; `matches` narrows the item groups by that result, and `inserting`
 * repeats the classification to decide how much typed text the item replaces. `insertion` wraps
 * this for an editor: it maps a UTF-16 selection to UTF-8 offsets, has the new prefix built and
 * reduces the difference to one edit. Text dropped from an end is counted in characters, slices in
 * bytes.
 */
#include "YoruneDomain/Dictionary/TemplateReference.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <unordered_set>
#include <utility>

#include "YoruneDomain/Dictionary/TextTemplate.h"
#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/HashCombine.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

using Typing = TextTemplate::Typing;

bool isFormattedDateName(std::string_view name) {
  const auto names = TextTemplate::formattedDateNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool isASCIILetter(std::string_view character) {
  // A letter carrying a combining mark is one character of several bytes and so is no ASCII letter
  // here.
  if (character.size() != 1) return false;
  const char c = character.front();
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The byte offset after the last character "|" of `body`; none when it has none.
std::optional<std::size_t> afterLastBar(std::string_view body) {
  std::optional<std::size_t> after;
  const text::Characters characters(body);
  for (auto it = characters.begin(); it != characters.end(); ++it) {
    // Adding 1 is enough because a character equal to "|" is one byte long. Later bars overwrite
    // earlier ones, so the last one wins.
    if (*it == "|") after = it.offset() + 1;
  }
  return after;
}

// The longest run of ASCII letters that `text` ends with.
std::string_view trailingLetters(std::string_view text) {
  std::size_t start = 0;
  const text::Characters characters(text);
  for (auto it = characters.begin(); it != characters.end(); ++it) {
    // Each character that is no letter moves the start behind itself: "yyyy/MM" leaves "MM", and
    // "yyyy/" leaves an empty view at the end.
    if (!isASCIILetter(*it)) start = it.offset() + (*it).size();
  }
  return text.substr(start);
}

std::string dropLastCharacters(std::string_view text, std::size_t count) {
  return std::string(text::dropLast(text, count));
}

// The body of the placeholder that `text` ends with; none when it ends otherwise.
std::optional<std::string> finalPlaceholderBody(std::string_view text) {
  const std::vector<TextTemplate::Token> tokens = TextTemplate::tokens(text);
  if (tokens.empty() || tokens.back().kind != TextTemplate::Token::Kind::placeholder) {
    return std::nullopt;
  }
  const std::string& body = tokens.back().text;
  // Makes sure the body stands in the text byte for byte between its braces, which
  // `addingFormatSymbol` relies on when it cuts by byte count.
  if (!text.ends_with("{" + body + "}")) return std::nullopt;
  return body;
}

// `code` without its first character, lowercased: what a typed name or filter is matched to.
std::string matchForm(std::string_view code) { return text::lowercased(text::dropFirst(code, 1)); }

std::string_view itemName(std::string_view code) {
  return TextTemplate::name(text::dropLast(text::dropFirst(code, 1), 1));
}

std::string filterName(std::string_view code) {
  std::string_view name = code;
  while (text::hasPrefix(name, "|")) name = text::dropFirst(name, 1);
  return std::string(name);
}

// A UTF-16 offset of a text and the UTF-8 offset of the same place. An offset between the two
// halves of a surrogate pair is moved to the start of the pair, so that the prefix before it
// ends on a whole scalar and an edit never leaves half of one behind.
struct WholeOffset {
  std::size_t bytes = 0;
  std::int64_t units = 0;
};

// Counts from `from`, which must be an offset pair of the same text, so a second search can
// continue where the first ended. A scalar above U+FFFF takes two units: for a text that starts
// with one, asking for unit 1 returns 0.
WholeOffset wholeOffset(std::string_view text, std::int64_t units, WholeOffset from = {}) {
  WholeOffset offset = from;
  while (offset.bytes < text.size()) {
    std::size_t next = offset.bytes;
    const char32_t scalar = text::decodeScalar(text, next);
    const std::int64_t width = scalar > 0xFFFF ? 2 : 1;
    if (offset.units + width > units) break;
    offset.units += width;
    offset.bytes = next;
  }
  return offset;
}

// The byte length of the leading characters that `a` and `b` share. Characters are compared
// only from a place shortly before the first differing byte where both texts surely break
// (between two simple scalars), so a long untouched text is counted, not segmented.
std::size_t commonCharacterBytes(std::string_view a, std::string_view b) {
  // This byte may lie inside a scalar: two kana can share their first two bytes and differ in the
  // third. The `cursor <= differs` test below passes over such a cut scalar.
  const std::size_t differs = static_cast<std::size_t>(
      std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
  std::size_t from = 0;
  std::size_t at = differs;
  // Steps back one scalar at a time, at most 64. If no sure break turns up, `from` stays 0 and the
  // comparison starts at the beginning, slower but with the same meaning.
  for (int steps = 0; at > 0 && steps < 64; ++steps) {
    std::size_t start = at - 1;
    while (start > 0 && (static_cast<unsigned char>(a[start]) & 0xC0) == 0x80) --start;
    // `start` begins a scalar that ends at or before the first difference; the break before it
    // is sure when it and the scalar before it are simple (and they are not CR LF).
    if (start == 0) break;
    std::size_t previous = start - 1;
    while (previous > 0 && (static_cast<unsigned char>(a[previous]) & 0xC0) == 0x80) --previous;
    std::size_t cursor = start;
    const char32_t current = text::decodeScalar(a, cursor);
    std::size_t before = previous;
    const char32_t last = text::decodeScalar(a, before);
    if (cursor <= differs && text::isSimpleScalar(current) && text::isSimpleScalar(last) &&
        !(last == U'\r' && current == U'\n')) {
      from = start;
      break;
    }
    at = start;
  }
  std::size_t common = from;
  const text::Characters first(a.substr(from));
  const text::Characters second(b.substr(from));
  for (auto x = first.begin(), y = second.begin(); x != first.end() && y != second.end();
       ++x, ++y) {
    if (*x != *y) break;
    // `x.offset()` counts from the slice, so `from` is added to get back to an offset in `a`.
    common = from + x.offset() + (*x).size();
  }
  return common;
}

}  // namespace

std::string TextTemplate::description(const Typing& typing) {
  // Gives the length of the typed text in characters, never the text itself.
  return "Typing(kind: " + std::string(yorune::name(typing.kind)) +
         ", length: " + std::to_string(text::characterCount(typing.text)) + ")";
}

std::ostream& TextTemplate::operator<<(std::ostream& out, const Typing& typing) {
  return out << description(typing);
}

std::optional<std::string> TextTemplate::openPlaceholder(std::string_view before) {
  const std::vector<Token> all = tokens(before);
  if (all.empty() || all.back().kind != Token::Kind::unclosed) return std::nullopt;
  if (!text::hasSuffix(before, all.back().text)) return std::nullopt;
  return all.back().text;
}

std::optional<Typing> TextTemplate::typing(std::string_view before) {
  const auto open = openPlaceholder(before);
  if (!open) return std::nullopt;
  const std::string_view body = text::dropFirst(*open, 1);
  // The bar is tested before the argument, so in "{name:yyyy|up" the text "up" is a filter being
  // typed and not part of a format.
  if (const auto after = afterLastBar(body))
    return Typing::filter(std::string(body.substr(*after)));
  const Parts split = parts(body);
  if (!split.argument) return Typing::name(std::string(body));
  if (isFormattedDateName(split.name)) {
    return Typing::format(std::string(trailingLetters(*split.argument)));
  }
  return Typing::argument();
}

std::optional<std::string> TextTemplate::addingFilter(std::string_view filter,
                                                      std::string_view text) {
  if (!finalPlaceholderBody(text)) return std::nullopt;
  // Drops the closing brace and writes it again after the filter: "{name}" with "upper" becomes
  // "{name|upper}".
  return dropLastCharacters(text, 1) + "|" + std::string(filter) + "}";
}

std::optional<std::string> TextTemplate::addingFormatSymbol(std::string_view symbol,
                                                            std::string_view text) {
  // The symbol belongs at the end of the argument but before the filters, so the placeholder is
  // taken apart and rebuilt: "{name:yyyy|upper}" with "MM" becomes "{name:yyyyMM|upper}" when the
  // name is a formatted date name. Without an argument there is nothing to extend and the caller
  // has to choose another way.
  const auto body = finalPlaceholderBody(text);
  if (!body) return std::nullopt;
  const Parts split = parts(*body);
  if (!isFormattedDateName(split.name) || !split.argument) return std::nullopt;
  // The placeholder's bytes end the text: its body is a slice of it between ASCII braces.
  std::string result(text.substr(0, text.size() - body->size() - 2));
  result += "{";
  result += split.name;
  result += split.steps;
  result += ":";
  result += *split.argument;
  result += symbol;
  for (const std::string_view filter : split.filters) {
    result += "|";
    result += filter;
  }
  result += "}";
  return result;
}

bool TextTemplate::acceptsFormat(std::string_view body) {
  const Parts split = parts(body);
  return !split.argument && isFormattedDateName(split.name);
}

std::string_view TextTemplate::name(std::string_view body) { return parts(body).name; }

TemplateReference::Item::Item(std::string code, std::string meaning,
                              std::optional<std::string> sample, bool codeValue)
    : code(std::move(code)), meaning(std::move(meaning)), isCodeValue(codeValue) {
  // Reads `this->code` because the parameter was moved from above. An item without a sample of its
  // own thus uses its code.
  this->sample = sample ? std::move(*sample) : this->code;
}

// No value means there is nothing to narrow the list by: no open placeholder, an argument, or a
// name not yet begun. An empty list means that something was typed and no item fits it.
std::optional<std::vector<TemplateReference::Match>> TemplateReference::matches(
    const std::optional<TextTemplate::Typing>& typing) const {
  if (!typing || typing->kind == Typing::Kind::argument) return std::nullopt;
  if (typing->kind == Typing::Kind::name && typing->text.empty()) return std::nullopt;

  Kind wanted = Kind::syntax;
  // While a bare name is still being typed, each name is offered once; otherwise each code.
  bool onePerName = false;
  const std::string typed = text::lowercased(typing->text);
  switch (typing->kind) {
    case Typing::Kind::name: {
      std::set<std::string, text::CanonicalLess> knownNames;
      for (const Group& group : groups) {
        if (group.kind != Kind::syntax) continue;
        for (const Item& item : group.items) knownNames.emplace(itemName(item.code));
      }
      const bool hasStepOrArgument = std::any_of(typed.begin(), typed.end(), [](char c) {
        return c == '+' || c == '-' || c == '@' || c == ':';
      });
      // Suppose two codes share the name "date". Typing "da" offers only the first of them; typing
      // the full "date", or a step or argument sign, offers both so that the variants can be told
      // apart.
      onePerName = !knownNames.contains(typed) && !hasStepOrArgument;
      break;
    }
    case Typing::Kind::filter:
      wanted = Kind::filter;
      break;
    case Typing::Kind::format:
      wanted = Kind::formatSymbol;
      break;
    case Typing::Kind::argument:
      return std::nullopt;
  }

  std::vector<Match> result;
  std::unordered_set<std::string, text::CanonicalHash, text::CanonicalEqual> seen;
  for (const Group& group : groups) {
    if (group.kind != wanted) continue;
    for (const Item& item : group.items) {
      // Format symbols keep their letter case, since "M" and "m" are different symbols; names and
      // filters are compared in lower case, without the first character of the code.
      const bool passes = wanted == Kind::formatSymbol
                              ? text::hasPrefix(item.code, typing->text)
                              : text::hasPrefix(matchForm(item.code), typed);
      if (!passes) continue;
      const std::string key = onePerName ? std::string(itemName(item.code)) : item.code;
      // The first item with a key wins, so the order of groups and items decides which variant
      // stands for a name.
      if (!seen.insert(key).second) continue;
      result.push_back({item, group.kind});
    }
  }
  return result;
}

std::string TemplateReference::inserting(const Item& item, Kind kind, std::string_view into) {
  const std::optional<Typing> typed = TextTemplate::typing(into);
  const std::string text(into);
  switch (kind) {
    case Kind::syntax:
      if (typed && typed->kind == Typing::Kind::name) {
        // The extra character is the opening brace, which the code brings along: "Hi {da" loses
        // three characters and gains "{date}".
        return dropLastCharacters(into, text::characterCount(typed->text) + 1) + item.code;
      }
      return text + item.code;
    case Kind::filter: {
      const std::string filter = filterName(item.code);
      if (!typed) {
        // With no placeholder open, the filter joins a finished one that ends the text; failing
        // that, the sample is appended as an example that stands alone.
        if (auto attached = TextTemplate::addingFilter(filter, into)) return *attached;
        return text + item.sample;
      }
      if (typed->kind == Typing::Kind::filter) {
        // Replaces the half-typed filter together with its bar, hence the extra character:
        // "{date|up" becomes "{date|upper". The placeholder stays open.
        return dropLastCharacters(into, text::characterCount(typed->text) + 1) + "|" + filter;
      }
      return text + "|" + filter;
    }
    case Kind::formatSymbol:
      if (!typed) {
        if (auto attached = TextTemplate::addingFormatSymbol(item.code, into)) return *attached;
        return text + item.sample;
      }
      switch (typed->kind) {
        case Typing::Kind::format:
          // Only the trailing letters are replaced: "yyyy/M" with the code "MM" becomes "yyyy/MM".
          return dropLastCharacters(into, text::characterCount(typed->text)) + item.code;
        case Typing::Kind::name:
          // A bare date name needs the colon that starts its format before the symbol can follow.
          if (TextTemplate::acceptsFormat(typed->text)) return text + ":" + item.code;
          return text + item.code;
        case Typing::Kind::filter:
        case Typing::Kind::argument:
          return text + item.code;
      }
      break;
  }
  return text + item.code;
}

TemplateReference::Edit TemplateReference::insertion(const Item& item, Kind kind,
                                                     std::string_view text,
                                                     PositionRange selection) {
  // Ill-formed bytes are read as U+FFFD, as the editor's UTF-16 text holds them.
  std::string repaired;
  if (!text::isValidUTF8(text)) {
    repaired = text::fromUTF16(text::toUTF16(text));
    text = repaired;
  }
  const auto length = static_cast<std::int64_t>(text::utf16Count(text));
  const WholeOffset lower =
      wholeOffset(text, std::clamp<std::int64_t>(selection.lowerBound, 0, length));
  // An upper bound below the lower one is raised to it, which turns a reversed selection into a
  // caret.
  const WholeOffset upper =
      wholeOffset(text, std::min(length, std::max(lower.units, selection.upperBound)), lower);

  const std::string_view prefix = text.substr(0, lower.bytes);
  const std::string updated = inserting(item, kind, prefix);
  const std::size_t common = commonCharacterBytes(prefix, updated);
  // The edit starts where the old and new prefix part. With the caret after "{date}", adding
  // "upper" gives "{date|upper}"; five bytes are shared, so the start is 6 - 1 = 5 and the
  // replacement is "|upper}". The end covers the selected text too, which the insertion replaces.
  const auto start =
      common == prefix.size()
          ? lower.units
          : lower.units - static_cast<std::int64_t>(text::utf16Count(prefix.substr(common)));
  return {{start, std::max(lower.units, upper.units)}, updated.substr(common)};
}

}  // namespace yorune

std::size_t std::hash<yorune::TemplateReference::Item>::operator()(
    const yorune::TemplateReference::Item& item) const noexcept {
  // Texts are hashed by their bytes here, so canonically equivalent spellings may give different
  // values.
  std::size_t seed = std::hash<std::string>{}(item.code);
  yorune::hashCombine(seed, std::hash<std::string>{}(item.meaning));
  yorune::hashCombine(seed, std::hash<std::string>{}(item.sample));
  yorune::hashCombine(seed, item.isCodeValue ? 1 : 0);
  return seed;
}
