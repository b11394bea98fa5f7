/*
 * Parses tab-separated lines into homophone records and finds the record that fits a converted
 * word, inflected or not. The constructor fills four containers in one pass: two hold the records
 * as read and decide equality, the other two hold NFC copies and indexes for the lookup. `note`
 * gathers candidates by stem reading, filters them by stem and okurigana, ranks them with `score`,
 * then goes from the winning match to its entry and from there to the group of its reading. The
 * stored indexes stay valid because nothing is added or removed after construction.
 */
#include "YoruneDomain/Notes/UsageDictionary.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "YoruneDomain/Script/TextLines.h"

namespace yorune {
namespace {

#include "YoruneDomain/Notes/GodanRows.inc"

constexpr std::size_t kMaximumSenses = 5;
constexpr std::string_view kSenseSeparator = "\\n";

// A line with n tabs gives n + 1 fields, empty ones included, so a field keeps its position when
// one before it is blank. The views point into `line`, which must outlive them.
std::vector<std::string_view> splitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) {
      fields.push_back(line.substr(start));
      return fields;
    }
    fields.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
}

// The byte offset just past the first character equal to `wanted`; none when there is none.
std::optional<std::size_t> endOfFirst(std::string_view text, std::string_view wanted) {
  const text::Characters characters(text);
  for (auto it = characters.begin(); it != characters.end(); ++it) {
    if (*it == wanted) return it.offset() + (*it).size();
  }
  return std::nullopt;
}

// A label that is never closed is left in place, so the piece is kept whole rather than lost.
std::string_view withoutLabel(std::string_view piece) {
  if (!text::hasPrefix(piece, "〈")) return piece;
  const auto end = endOfFirst(piece, "〉");
  return end ? piece.substr(*end) : piece;
}

std::string_view withoutNumber(std::string_view piece) {
  std::size_t digits = 0;
  while (digits < piece.size() && piece[digits] >= '0' && piece[digits] <= '9') ++digits;
  // For "12. 意味" two digits are counted, ". " follows them, and four bytes are dropped. Digits
  // without ". ", as in "3月", belong to the meaning and stay. When the piece is digits only,
  // `substr` starts at its end and gives an empty view.
  if (digits > 0 && piece.substr(digits, 2) == ". ") return piece.substr(digits + 2);
  return piece;
}

// Stops and spaces are removed in any mixture, one character at a time. The result may be empty,
// and `senses` drops such a piece.
std::string_view withoutTrailingStops(std::string_view meaning) {
  while (true) {
    const auto last = text::lastCharacter(meaning);
    if (!last || (*last != "。" && *last != " ")) return meaning;
    meaning.remove_suffix(last->size());
  }
}

// The sense a piece gives: the meaning, and an example when a 「 that follows 。 is closed by its
// matching 」 (nested brackets counted).
HomophoneNote::Sense sense(std::string_view piece) {
  const text::Characters characters(piece);
  // Empty until a character has been read, so a 「 that opens the piece is not taken for an
  // example.
  std::string_view previous;
  for (auto it = characters.begin(); it != characters.end(); ++it) {
    if (*it != "「") {
      previous = *it;
      continue;
    }
    // Only the first 「 is considered.
    if (previous != "。") break;
    const std::size_t open = it.offset();
    const std::size_t exampleStart = open + (*it).size();
    int depth = 1;
    for (++it; it != characters.end(); ++it) {
      if (*it == "「") ++depth;
      if (*it == "」" && --depth == 0) {
        // For "長さを調べる。「距離を測る」" the meaning is cut before 「 and loses its 。, giving "長さを調べる"; the
        // example is "距離を測る" without its brackets. Text after the matching 」 is dropped.
        return {std::string(withoutTrailingStops(piece.substr(0, open))),
                std::string(piece.substr(exampleStart, it.offset() - exampleStart))};
      }
    }
    // The bracket was never closed, so the whole piece becomes the meaning.
    break;
  }
  return {std::string(withoutTrailingStops(piece)), std::nullopt};
}

std::vector<std::string> characterList(std::string_view text) {
  return text::characterStrings(text);
}

}  // namespace

bool UsageDictionary::Entry::operator==(const Entry& other) const {
  return text::canonicallyEqual(reading, other.reading) &&
         text::canonicallyEqual(groupReading, other.groupReading) &&
         text::canonicallyEqual(conjugation, other.conjugation) && homophone == other.homophone;
}

const std::map<std::string, std::string, std::less<>>& UsageDictionary::godanRows() {
  // Initialization of a local static runs once even when several threads arrive together.
  // `emplace` keeps the first row if a key is repeated.
  static const std::map<std::string, std::string, std::less<>> rows = [] {
    std::map<std::string, std::string, std::less<>> made;
    for (const GodanRow& row : kGodanRows) made.emplace(row.last, row.row);
    return made;
  }();
  return rows;
}

std::vector<HomophoneNote::Sense> UsageDictionary::senses(std::string_view field) {
  std::vector<HomophoneNote::Sense> result;
  std::size_t start = 0;
  // The limit counts senses kept, not pieces read. After the last piece `end` is the field's size,
  // so `start` moves past it and the loop ends; a separator at the very end leaves `start` equal
  // to the size and gives one empty piece, which is skipped.
  while (start <= field.size() && result.size() < kMaximumSenses) {
    std::size_t end = field.find(kSenseSeparator, start);
    if (end == std::string_view::npos) end = field.size();
    // The label goes first, since a number is recognized only at the start of what remains: "〈文〉1.
    // 書く" becomes "書く".
    std::string_view piece = withoutNumber(withoutLabel(field.substr(start, end - start)));
    start = end + kSenseSeparator.size();
    if (piece.empty() || text::hasPrefix(piece, "※")) continue;
    HomophoneNote::Sense made = sense(piece);
    if (!made.meaning.empty()) result.push_back(std::move(made));
  }
  // Keeps the list from being empty, even for an empty field, so a homophone read from the file
  // has at least one sense.
  if (result.empty()) result.push_back({std::string(field), std::nullopt});
  return result;
}

UsageDictionary::UsageDictionary(std::string_view text) {
  for (const std::string& line : nonEmptyLines(text)) {
    if (text::hasPrefix(line, "#")) continue;
    const std::vector<std::string_view> fields = splitFields(line);
    // Fields 0 to 3 are read below without further checks, and the first character of the reading
    // is dereferenced, so short lines and empty readings must stop here.
    if (fields.size() < 4 || fields[0].empty() || fields[1].empty()) continue;
    const std::string_view reading = fields[0];
    UsageGuide::Homophone homophone{
        std::string(fields[1]), fields.size() >= 5 ? partOfSpeechNamed(fields[4]) : std::nullopt,
        senses(fields[3])};

    const std::string_view stem = homophone.stem();
    // A view into `homophone.word`: it has to be copied into `match` before `homophone` is moved
    // away below.
    const std::string_view okurigana = std::string_view(homophone.word).substr(stem.size());
    const std::size_t okuriganaLength = text::characterCount(okurigana);
    // Lengths are counted in characters, not bytes. For "計る" read "はかる" with stem "計", one
    // okurigana character is dropped, leaving "はか". Okurigana as long as the reading or longer
    // leave the full reading, so the stem reading is never empty.
    const std::string_view stemReading = okuriganaLength < text::characterCount(reading)
                                             ? text::dropLast(reading, okuriganaLength)
                                             : reading;
    const std::string_view initial = *text::firstCharacter(stemReading);

    Match match;
    match.stem = text::nfc(stem);
    match.stemReading = text::nfc(stemReading);
    match.okurigana = characterList(text::nfc(okurigana));
    match.isInvariable = fields[2] == "*";
    match.isGodan = text::hasPrefix(fields[2], "五段");

    std::vector<Entry>& initialEntries = entriesByInitial_[std::string(initial)];
    match.initial = text::nfc(initial);
    // Taken before the entry is added, so it is that entry's index in the list.
    match.position = initialEntries.size();
    initialEntries.push_back(
        Entry{std::string(stemReading), std::string(reading), std::string(fields[2]), homophone});
    // The entry above took a copy, so the original can be moved only now.
    groups_[std::string(reading)].push_back(std::move(homophone));
    // The size before the next line's `push_back` is the index the match will have. These indexes
    // rise in file order.
    byStemReading_[match.stemReading].push_back(matches_.size());
    matches_.push_back(std::move(match));
  }
}

// Returns how many okurigana characters were matched literally, or none when `rest`, the word
// after its stem, cannot be a form of the entry.
std::optional<std::int64_t> UsageDictionary::score(const Match& match,
                                                   std::string_view rest) const {
  const std::vector<std::string>& okurigana = match.okurigana;
  // A word without okurigana accepts whatever follows, but with the lowest score, so an entry with
  // matching okurigana beats it.
  if (okurigana.empty()) return 0;
  if (match.isInvariable) {
    std::string whole;
    for (const std::string& character : okurigana) whole += character;
    if (!text::hasPrefix(rest, whole)) return std::nullopt;
    return static_cast<std::int64_t>(okurigana.size());
  }
  std::string fixed;
  // The last okurigana character is the one that inflects, so only those before it must match as
  // written. With okurigana "べる", the rest "べた" matches "べ" and scores 1; with "る" alone the fixed
  // part is empty and the score is 0.
  for (std::size_t i = 0; i + 1 < okurigana.size(); ++i) fixed += okurigana[i];
  if (!text::hasPrefix(rest, fixed)) return std::nullopt;
  if (match.isGodan) {
    const auto next = text::firstCharacter(rest.substr(fixed.size()));
    const auto row = godanRows().find(okurigana.back());
    // For "く" the next character must be one of "かきくけこ" or a sound-change form い, っ or ん: "かない"
    // and "いた" pass, "れる" does not. The test is skipped when nothing follows or the row is
    // unknown.
    if (next && row != godanRows().end()) {
      const bool isEuphonic = *next == "い" || *next == "っ" || *next == "ん";
      const auto rowCharacters = text::characters(row->second);
      const bool inRow =
          std::find(rowCharacters.begin(), rowCharacters.end(), *next) != rowCharacters.end();
      if (!isEuphonic && !inRow) return std::nullopt;
    }
  }
  return static_cast<std::int64_t>(okurigana.size() - 1);
}

std::optional<HomophoneNote> UsageDictionary::note(std::string_view word,
                                                   std::string_view reading) const {
  if (reading.empty()) return std::nullopt;
  const std::string normalizedWord = text::nfc(word);
  const std::string normalizedReading = text::nfc(reading);

  // Entries whose stem reading is a prefix of the reading, in file order.
  std::vector<std::size_t> candidates;
  const std::vector<std::size_t> boundaries = text::characterBoundaries(normalizedReading);
  // Tries each non-empty prefix of the reading, shortest first: "はかる" looks up "は", "はか" and
  // "はかる".
  for (std::size_t i = 1; i < boundaries.size(); ++i) {
    const auto found = byStemReading_.find(normalizedReading.substr(0, boundaries[i]));
    if (found == byStemReading_.end()) continue;
    candidates.insert(candidates.end(), found->second.begin(), found->second.end());
  }
  // Candidates were gathered by prefix length. Sorting the indexes restores file order, which the
  // strict comparison below relies on to keep the earliest line among equal scores.
  std::sort(candidates.begin(), candidates.end());

  const Match* best = nullptr;
  std::int64_t bestScore = 0;
  for (const std::size_t index : candidates) {
    const Match& match = matches_[index];
    if (!text::hasPrefix(normalizedWord, match.stem)) continue;
    const std::string_view rest = std::string_view(normalizedWord).substr(match.stem.size());
    // What follows the stem must be the same kana in both texts: "計った" less "計" and "はかった" less
    // "はか" both leave "った".
    if (rest != std::string_view(normalizedReading).substr(match.stemReading.size())) continue;
    const auto matched = score(match, rest);
    if (matched && (best == nullptr || *matched > bestScore)) {
      best = &match;
      bestScore = *matched;
    }
  }
  if (best == nullptr) return std::nullopt;

  // The lookup cannot miss: the constructor filed the entry under this initial, and the map
  // compares keys by canonical equivalence, so the NFC form finds a key stored as read.
  const Entry& entry = entriesByInitial_.find(best->initial)->second[best->position];
  const auto group = groups_.find(entry.groupReading);
  if (group == groups_.end()) return std::nullopt;
  std::vector<std::string> others;
  for (const UsageGuide::Homophone& homophone : group->second) {
    // Compares spellings, not entries, so a second line with the same word is not offered as an
    // alternative to itself.
    if (!text::canonicallyEqual(homophone.word, entry.homophone.word)) {
      others.push_back(homophone.word);
    }
  }
  return HomophoneNote(entry.homophone.word, entry.homophone.partOfSpeech, entry.homophone.senses,
                       std::move(others));
}

bool UsageDictionary::operator==(const UsageDictionary& other) const {
  // The lookup containers are derived from the same lines as these two, so they are left out.
  return groups_ == other.groups_ && entriesByInitial_ == other.entriesByInitial_;
}

std::string description(const UsageDictionary& dictionary) {
  return "UsageDictionary(readings: " + std::to_string(dictionary.groups().size()) + ")";
}

std::ostream& operator<<(std::ostream& out, const UsageDictionary& dictionary) {
  return out << description(dictionary);
}

}  // namespace yorune
