#include "YoruneDomain/Symbols/SymbolRule.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <sstream>
#include <utility>

#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Support/ASCII.h"
#include "YoruneDomain/Support/Decoding.h"
#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/HashCombine.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

#include "YoruneDomain/Symbols/SymbolSequenceDefaults.inc"

// One form being compiled: its characters are counted once, and its last character (in NFC) is
// kept so that most forms are ruled out of a suffix test by one short comparison.
struct MadeForm {
  std::string form;
  std::string symbol;
  std::size_t length = 0;
  std::string lastCharacter;
};

std::string lastCharacterNFC(std::string_view text) {
  const auto last = text::lastCharacter(text);
  return last ? text::nfc(*last) : std::string();
}

}  // namespace

bool SymbolRule::isValid() const {
  const std::size_t inputLength = text::characterCount(input);
  const auto inputRange = DefaultSettings::symbolSequenceInputLength;
  if (inputLength < 1 || inputLength > static_cast<std::size_t>(inputRange.upperBound)) {
    return false;
  }
  const std::size_t outputLength = text::characterCount(output);
  if (outputLength > static_cast<std::size_t>(DefaultSettings::maximumSymbolOutputLength)) {
    return false;
  }
  if (outputLength == 0 && isEnabled) return false;
  switch (kind) {
    case Kind::reading:
      return true;
    case Kind::sequence:
      break;
  }
  if (inputLength < static_cast<std::size_t>(inputRange.lowerBound)) return false;
  for (std::string_view character : text::Characters(input)) {
    if (character.size() != 1 || static_cast<unsigned char>(character.front()) >= 0x80) {
      return false;
    }
    if (text::isLetter(character) || ascii::isDigit(character.front()) ||
        text::isWhitespace(character)) {
      return false;
    }
  }
  return true;
}

std::vector<std::string> SymbolRule::outputs() const {
  std::vector<std::string> pieces;
  for (const std::string_view piece : text::split(output, " ")) pieces.emplace_back(piece);
  return pieces;
}

SymbolRule SymbolRule::decode(const JSONValue& value) {
  const decoding::Record record(value);
  SymbolRule rule;
  rule.kind = record.enumeration<Kind>("kind", "Kind");
  rule.input = record.string("input");
  rule.output = record.string("output");
  rule.isEnabled = record.boolean("isEnabled");
  return rule;
}

JSONValue SymbolRule::encode() const {
  return decoding::ObjectBuilder()
      .set("kind", kind)
      .set("input", input)
      .set("output", output)
      .set("isEnabled", isEnabled)
      .build();
}

bool SymbolRule::operator==(const SymbolRule& other) const {
  return kind == other.kind && text::canonicallyEqual(input, other.input) &&
         text::canonicallyEqual(output, other.output) && isEnabled == other.isEnabled;
}

std::string description(const SymbolRule& rule) {
  std::ostringstream out;
  out << "SymbolRule(kind: " << name(rule.kind)
      << ", inputLength: " << text::characterCount(rule.input)
      << ", outputLength: " << text::characterCount(rule.output)
      << ", isEnabled: " << (rule.isEnabled ? "true" : "false") << ")";
  return out.str();
}

std::ostream& operator<<(std::ostream& out, const SymbolRule& rule) {
  return out << description(rule);
}

bool SymbolSequenceSet::Form::operator==(const Form& other) const {
  return text::canonicallyEqual(form, other.form) && text::canonicallyEqual(symbol, other.symbol);
}

std::string SymbolSequenceSet::readingForm(std::string_view character) {
  if (character == "-") return "ー";
  if (character == "~") return "〜";
  if (character.size() == 1) {
    const char c = character.front();
    if (ascii::isPrintableNonSpace(c) && !ascii::isAlphanumeric(c)) {
      return text::fromScalar(static_cast<char32_t>(c) + 0xFEE0);
    }
  }
  return std::string(character);
}

SymbolSequenceSet::SymbolSequenceSet(std::span<const SymbolRule> rules) {
  static std::atomic<std::uint64_t> sets{0};
  id_ = sets.fetch_add(1, std::memory_order_relaxed) + 1;
  struct Pair {
    std::string input;
    std::string symbol;
    std::size_t inputLength = 0;
  };
  std::vector<Pair> pairs;
  for (const DefaultRule& rule : kDefaultSequenceRules) {
    const bool overridden = std::any_of(rules.begin(), rules.end(), [&](const SymbolRule& user) {
      return user.kind == SymbolRule::Kind::sequence &&
             text::canonicallyEqual(user.input, rule.input);
    });
    if (!overridden) {
      pairs.push_back(
          {std::string(rule.input), std::string(rule.symbol), text::characterCount(rule.input)});
    }
  }
  for (const SymbolRule& rule : rules) {
    if (rule.kind != SymbolRule::Kind::sequence || !rule.isEnabled || rule.input.empty()) continue;
    pairs.push_back({rule.input, rule.output, text::characterCount(rule.input)});
  }
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const Pair& a, const Pair& b) { return a.inputLength < b.inputLength; });

  // Kept forms, longest first and in the order made among equal lengths: the order in which the
  // buffer would try them while the input is typed.
  std::vector<MadeForm> made;
  for (const Pair& pair : pairs) {
    std::string form;
    for (std::string_view character : text::Characters(pair.input)) {
      form += readingForm(character);
      const std::string last = lastCharacterNFC(form);
      for (const MadeForm& earlier : made) {
        if (earlier.lastCharacter != last || !text::hasSuffix(form, earlier.form)) continue;
        form = std::string(text::dropLast(form, earlier.length)) + earlier.symbol;
        break;
      }
    }
    const std::size_t length = text::characterCount(form);
    if (length < 2) continue;
    MadeForm kept{form, pair.symbol, length, lastCharacterNFC(form)};
    // After every form at least as long, so equal lengths keep the order made.
    const auto position = std::find_if(made.begin(), made.end(),
                                       [&](const MadeForm& m) { return m.length < length; });
    made.insert(position, std::move(kept));
  }
  forms_.reserve(made.size());
  for (MadeForm& form : made) {
    longestFormLength_ = std::max(longestFormLength_, static_cast<std::int64_t>(form.length));
    formLengths_.push_back(static_cast<std::int64_t>(form.length));
    normalizedForms_.push_back(text::nfc(form.form));
    if (const auto scalars = text::scalars(normalizedForms_.back()); !scalars.empty()) {
      const char32_t last = scalars.back();
      lastScalars_.push_back(last);
      lastScalarBytes_[(last >> 6) & 3] |= std::uint64_t{1} << (last & 63);
    }
    forms_.push_back({std::move(form.form), std::move(form.symbol)});
  }
}

const std::shared_ptr<const SymbolSequenceSet>& SymbolSequenceSet::standard() {
  static const std::shared_ptr<const SymbolSequenceSet> set =
      std::make_shared<const SymbolSequenceSet>();
  return set;
}

std::span<const SymbolSequenceSet::DefaultRule> SymbolSequenceSet::defaultRules() {
  return kDefaultSequenceRules;
}

namespace {

// The NFC form of the end of `characters`, from byte `start` on, made without normalizing all of
// it: NFC has a boundary before every simple scalar, so the stretch from the last one on is
// normalized alone, and the simple scalars before that stretch are their own NFC form. Nothing
// (from the end) when no scalar is simple.
struct NormalizedEnd {
  std::string normalized;
  std::size_t start = 0;
};
NormalizedEnd normalizedEnd(std::string_view characters) {
  std::size_t end = characters.size();
  std::optional<std::size_t> lastSimple;
  while (end > 0) {
    const text::ScalarBefore before = text::scalarBefore(characters, end);
    if (before.wellFormed && text::isSimpleScalar(before.scalar)) {
      lastSimple = before.start;
      break;
    }
    end = before.start;
  }
  if (!lastSimple) return {{}, characters.size()};
  std::size_t start = *lastSimple;
  while (start > 0) {
    const text::ScalarBefore before = text::scalarBefore(characters, start);
    if (!before.wellFormed || !text::isSimpleScalar(before.scalar)) break;
    start = before.start;
  }
  std::string normalized(characters.substr(start, *lastSimple - start));
  normalized += text::nfc(characters.substr(*lastSimple));
  return {std::move(normalized), start};
}

}  // namespace

std::optional<SymbolSequenceSet::Match> SymbolSequenceSet::match(std::string_view suffixOf) const {
  if (forms_.empty() || suffixOf.empty()) return std::nullopt;
  // A text that is not simple (a letter with a combining mark in the kana) is mostly decided by
  // the NFC form of its end, without the whole text normalized: a text ends with a form only when
  // its NFC form ends with the form's.
  std::string normalized;
  std::string_view ending = suffixOf;
  if (!text::isSimpleText(suffixOf)) {
    NormalizedEnd end = normalizedEnd(suffixOf);
    if (end.start > 0) {
      const auto mayEnd = [&](const std::string& form) {
        return form.size() > end.normalized.size() ||
               std::string_view(end.normalized).ends_with(form);
      };
      if (std::none_of(normalizedForms_.begin(), normalizedForms_.end(), mayEnd)) {
        return std::nullopt;
      }
      end.normalized = text::nfc(suffixOf);
    }
    normalized = std::move(end.normalized);
    ending = normalized;
  }
  for (std::size_t i = 0; i < forms_.size(); ++i) {
    if (!ending.ends_with(normalizedForms_[i])) continue;
    if (text::hasSuffix(suffixOf, forms_[i].form)) return Match{formLengths_[i], forms_[i].symbol};
  }
  return std::nullopt;
}

bool SymbolSequenceSet::mayMatchEndingWith(std::string_view tail) const {
  if (forms_.empty() || tail.empty()) return false;
  // Per thread, so that sets shared between threads need no lock; a buffer asks about few ends.
  struct Answer {
    std::uint64_t set = 0;
    std::string tail;
    bool mayMatch = false;
  };
  constexpr std::size_t kLongestKeptTail = 32;
  thread_local std::array<Answer, 4> answers;
  thread_local std::size_t nextAnswer = 0;
  for (const Answer& answer : answers) {
    if (answer.set == id_ && answer.tail == tail) return answer.mayMatch;
  }
  bool mayMatch = true;
  if (text::characterCount(tail) >= static_cast<std::size_t>(longestFormLength_)) {
    // The characters that decide a match lie within the tail.
    mayMatch = match(tail.substr(text::suffixStart(tail, longestFormLength_))).has_value();
  } else {
    // NFC has a boundary between two simple scalars, as at the start of the tail: the NFC form of
    // a text with this end ends with the tail's own, and so with its last scalar.
    const std::string normalized = text::nfc(tail);
    mayMatch = endsSomeForm(text::scalarBefore(normalized, normalized.size()).scalar);
  }
  if (tail.size() <= kLongestKeptTail) {
    answers[nextAnswer] = {id_, std::string(tail), mayMatch};
    nextAnswer = (nextAnswer + 1) % answers.size();
  }
  return mayMatch;
}

bool SymbolSequenceSet::endsSomeForm(char32_t last) const {
  return std::find(lastScalars_.begin(), lastScalars_.end(), last) != lastScalars_.end();
}

std::string description(const SymbolSequenceSet& set) {
  return "SymbolSequenceSet(forms: " + std::to_string(set.forms().size()) + ")";
}

std::ostream& operator<<(std::ostream& out, const SymbolSequenceSet& set) {
  return out << description(set);
}

}  // namespace yorune

std::size_t std::hash<yorune::SymbolRule>::operator()(
    const yorune::SymbolRule& rule) const noexcept {
  std::size_t seed = static_cast<std::size_t>(rule.kind) * 2 + (rule.isEnabled ? 1 : 0);
  for (const std::string* text : {&rule.input, &rule.output}) {
    yorune::hashCombine(seed, yorune::text::canonicalHash(*text));
  }
  return seed;
}
