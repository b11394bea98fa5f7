#pragma once

// The words associated with a headword, grouped under labels, and the list the user pages and
// picks them from.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace yorune {

/// Related words under one label, in display order.
struct AssociationGroup {
  /// May be empty.
  std::string label;
  std::vector<std::string> words;

  /// True when the group has 2 to 64 words, each of 1 to 64 characters without tab or line
  /// break, and a label of at most 80 characters without tab or line break.
  bool isValid() const;

  /// True when a character of `text` is a tab or begins with a line-break scalar.
  static bool containsSeparator(std::string_view text);

  bool operator==(const AssociationGroup& other) const;
};

/// "AssociationGroup(words: N)".
std::string description(const AssociationGroup& group);
std::ostream& operator<<(std::ostream& out, const AssociationGroup& group);

/// The associations of one headword.
struct Associations {
  std::string headword;
  /// None of them empty when made by `make`.
  std::vector<AssociationGroup> groups;

  /// The groups in order with every word dropped that the headword or an earlier selected word
  /// already is (words compared as whole texts), at most `limit` words in all (a negative limit
  /// counts as 0); groups left without words are dropped. None when no group is left.
  static std::optional<Associations> make(std::string_view headword,
                                          const std::vector<AssociationGroup>& groups,
                                          std::int64_t limit);

  bool operator==(const Associations& other) const;
};

/// "Associations(groups: N)".
std::string description(const Associations& associations);
std::ostream& operator<<(std::ostream& out, const Associations& associations);

/// The navigable form of one `Associations`: a selected position in the flat sequence of all
/// words of all groups. Moves on a list without words do nothing. Groups made by
/// `Associations::make` are never empty; with an empty group (built directly), moving to it can
/// leave `index` on no word, and then nothing is selected. No argument value overflows.
class AssociationList {
 public:
  explicit AssociationList(Associations associations);

  const Associations& associations() const { return associations_; }
  std::int64_t index() const { return index_; }
  /// The flat position of the first word of each group.
  const std::vector<std::int64_t>& starts() const { return starts_; }
  /// The number of words of all groups.
  std::int64_t count() const { return count_; }

  /// The last group whose start is not after `index` (0 when there is none).
  std::int64_t groupIndex() const;
  /// The group at `groupIndex`; null when there are no groups.
  const AssociationGroup* group() const;
  /// `index` less the start of its group.
  std::int64_t indexInGroup() const;
  /// The selected word; none when `index` addresses no word.
  std::optional<std::string> selectedWord() const;

  /// Moves by `n` words, wrapping past either end.
  void move(std::int64_t by);
  /// Moves to the first word of the group `n` groups away, wrapping.
  void moveGroup(std::int64_t by);
  /// Moves by `n` pages of `perPage` words within the group; past the group's first or last page
  /// to the next group's first page or the previous group's last page. Nothing for a page size
  /// below 1.
  void movePage(std::int64_t by, std::int64_t perPage);
  void selectFirst();
  void selectLast();
  /// Selects the `number`th word (from 1) of the current page; false, with nothing changed, when
  /// the page has no such word.
  bool select(std::int64_t number, std::int64_t perPage);

  struct Page {
    std::vector<std::string> words;
    /// The selected word's position among `words`.
    std::int64_t selected = 0;

    bool operator==(const Page&) const = default;
  };
  /// The page of the current group that holds the selection (pages never mix groups); a page
  /// size below 1 counts as 1. No words and 0 when nothing is selected.
  Page page(std::int64_t perPage) const;

  bool operator==(const AssociationList&) const = default;

 private:
  std::int64_t groupSize(std::int64_t group) const;

  Associations associations_;
  std::int64_t index_ = 0;
  std::vector<std::int64_t> starts_;
  std::int64_t count_ = 0;
};

/// "AssociationList(index: N, words: M)".
std::string description(const AssociationList& list);
std::ostream& operator<<(std::ostream& out, const AssociationList& list);

}  // namespace yorune
