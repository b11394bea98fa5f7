#pragma once

// The meanings dictionary read from the meanings file, and the lookup of the note for a
// converted word, inflected forms included.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "YoruneDomain/Notes/HomophoneNote.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {

class UsageDictionary {
 public:
  struct Entry {
    /// The stem reading: the reading less as many trailing characters as the word has okurigana.
    std::string reading;
    /// The full reading, the key into `groups`.
    std::string groupReading;
    /// The conjugation field of the file ("*" for okurigana that do not inflect, "五段..." for a
    /// five-row verb).
    std::string conjugation;
    UsageGuide::Homophone homophone;

    /// Texts under canonical equivalence.
    bool operator==(const Entry& other) const;
  };

  template <class Value>
  using TextMap = std::unordered_map<std::string, Value, text::CanonicalHash, text::CanonicalEqual>;

  /// Reads the whole meanings file: one homophone a line, fields separated by tabs (reading,
  /// word, conjugation, senses, optional part-of-speech name; nothing trimmed). Lines beginning
  /// with "#", with fewer than four fields, or with an empty reading or word are skipped;
  /// duplicate lines stay separate. Never fails.
  explicit UsageDictionary(std::string_view text = {});

  /// The homophones under each full reading, in file order.
  const TextMap<std::vector<UsageGuide::Homophone>>& groups() const { return groups_; }
  /// The entries under the first character of their stem reading, in file order.
  const TextMap<std::vector<Entry>>& entriesByInitial() const { return entriesByInitial_; }

  /// The note for `word`, converted from `reading`: the entry whose stem and stem reading begin
  /// the word and the reading, whose okurigana agree in both and pass the inflection test, and
  /// whose okurigana matched longest (the earliest line among equals); its `others` are the
  /// other words of its reading. None for an empty reading or when no entry matches.
  std::optional<HomophoneNote> note(std::string_view word, std::string_view reading) const;

  /// The senses of one senses field: pieces separated by the two characters "\" and "n", at most
  /// five, labels 〈...〉, numbers "12. " and remarks "※..." dropped, an example taken from
  /// "。「...」". A field that yields nothing is one sense holding the whole field.
  static std::vector<HomophoneNote::Sense> senses(std::string_view field);

  /// For the last okurigana character of a five-row verb, the five kana of its row ("く" gives
  /// "かきくけこ"). Built once on first use.
  static const std::map<std::string, std::string, std::less<>>& godanRows();

  /// The two tables.
  bool operator==(const UsageDictionary& other) const;

 private:
  // What the lookup needs of an entry, in NFC and counted once when the file is read.
  struct Match {
    std::string initial;
    std::size_t position = 0;
    std::string stem;
    std::string stemReading;
    std::vector<std::string> okurigana;
    bool isInvariable = false;
    bool isGodan = false;
  };

  std::optional<std::int64_t> score(const Match& match, std::string_view rest) const;

  TextMap<std::vector<UsageGuide::Homophone>> groups_;
  TextMap<std::vector<Entry>> entriesByInitial_;
  // Every entry in file order, and the entries under each stem reading (NFC bytes), so that a
  // lookup visits only entries whose stem reading begins the typed reading.
  std::vector<Match> matches_;
  std::unordered_map<std::string, std::vector<std::size_t>> byStemReading_;
};

/// "UsageDictionary(readings: N)".
std::string description(const UsageDictionary& dictionary);
std::ostream& operator<<(std::ostream& out, const UsageDictionary& dictionary);

}  // namespace yorune
