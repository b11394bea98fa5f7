/*
 * Checks association groups, selects the words to show for a headword and moves a selection
 * through them. Associations::make drops repeats and applies the word limit; AssociationList then
 * numbers the remaining words in one run across all groups. The selection is a single index into
 * that run, and the current group, the position in it and the page are computed from the index and
 * the group starts. The moving methods therefore change only the index.
 */
#include "YoruneDomain/Association/AssociationList.h"

#include <algorithm>
#include <sstream>
#include <unordered_set>
#include <utility>

#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Support/StoredText.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

bool hasLengthAtMost(std::string_view text, std::int64_t maximum) {
  return text::count(text) <= maximum;
}

// The four-iterator form of std::equal also compares lengths, so a list that is a prefix of the
// other is unequal. Order counts.
bool textsEqual(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  return std::equal(
      a.begin(), a.end(), b.begin(), b.end(),
      [](const std::string& x, const std::string& y) { return text::canonicallyEqual(x, y); });
}

// `value` modulo `modulus` (above 0), in 0..<modulus for any sign of `value`.
std::int64_t wrapped(std::int64_t value, std::int64_t modulus) {
  // In C++ the remainder takes the sign of the dividend: -1 % 5 is -1, which the next line turns
  // into 4.
  const std::int64_t remainder = value % modulus;
  return remainder < 0 ? remainder + modulus : remainder;
}

}  // namespace

// The label may be empty, but a word may not.
bool AssociationGroup::isValid() const {
  const auto wordCount = static_cast<std::int64_t>(words.size());
  if (wordCount < 2 || wordCount > DefaultSettings::maximumAssociationGroupWords) return false;
  if (!hasLengthAtMost(label, DefaultSettings::maximumAssociationLabelLength) ||
      containsSeparator(label)) {
    return false;
  }
  return std::all_of(words.begin(), words.end(), [](const std::string& word) {
    return !word.empty() && hasLengthAtMost(word, DefaultSettings::maximumAssociationWordLength) &&
           !containsSeparator(word);
  });
}

bool AssociationGroup::containsSeparator(std::string_view text) { return hasTabOrLineBreak(text); }

bool AssociationGroup::operator==(const AssociationGroup& other) const {
  return text::canonicallyEqual(label, other.label) && textsEqual(words, other.words);
}

std::string description(const AssociationGroup& group) {
  return "AssociationGroup(words: " + std::to_string(group.words.size()) + ")";
}

std::ostream& operator<<(std::ostream& out, const AssociationGroup& group) {
  return out << description(group);
}

std::optional<Associations> Associations::make(std::string_view headword,
                                               const std::vector<AssociationGroup>& groups,
                                               std::int64_t limit) {
  // Starting with the headword keeps it out of its own associations. Keys are in NFC, so
  // canonically equivalent spellings count as one word, while the result keeps the spelling of the
  // first occurrence.
  std::unordered_set<std::string> seen{text::nfc(headword)};
  // The budget is shared by all groups: with a limit of 5, groups of 3 and 4 new words yield 3 and
  // 2. A negative limit counts as 0 and gives no result.
  std::int64_t budget = std::max<std::int64_t>(limit, 0);
  Associations result{std::string(headword), {}};
  for (const AssociationGroup& group : groups) {
    if (budget <= 0) break;
    AssociationGroup selected{group.label, {}};
    for (const std::string& word : group.words) {
      if (!seen.insert(text::nfc(word)).second) continue;
      if (static_cast<std::int64_t>(selected.words.size()) < budget) selected.words.push_back(word);
    }
    // A group whose words were all seen before is left out, so every group in the result has at
    // least one word.
    if (selected.words.empty()) continue;
    budget -= static_cast<std::int64_t>(selected.words.size());
    result.groups.push_back(std::move(selected));
  }
  if (result.groups.empty()) return std::nullopt;
  return result;
}

bool Associations::operator==(const Associations& other) const {
  return text::canonicallyEqual(headword, other.headword) && groups == other.groups;
}

std::string description(const Associations& associations) {
  return "Associations(groups: " + std::to_string(associations.groups.size()) + ")";
}

std::ostream& operator<<(std::ostream& out, const Associations& associations) {
  return out << description(associations);
}

AssociationList::AssociationList(Associations associations)
    : associations_(std::move(associations)) {
  starts_.reserve(associations_.groups.size());
  for (const AssociationGroup& group : associations_.groups) {
    // The start is stored before the group's size is added: groups of 3, 2 and 4 words give starts
    // 0, 3 and 5 and a count of 9. The starts never decrease, as the binary search in groupIndex
    // requires.
    starts_.push_back(count_);
    count_ += static_cast<std::int64_t>(group.words.size());
  }
}

std::int64_t AssociationList::groupSize(std::int64_t group) const {
  return static_cast<std::int64_t>(
      associations_.groups[static_cast<std::size_t>(group)].words.size());
}

// With starts 0, 3 and 5, index 4 has its upper bound at position 2 and so belongs to group 1.
std::int64_t AssociationList::groupIndex() const {
  // The last start not after the index: the upper bound less one.
  const auto after = std::upper_bound(starts_.begin(), starts_.end(), index_);
  if (after == starts_.begin()) return 0;
  return static_cast<std::int64_t>(after - starts_.begin()) - 1;
}

// The pointer refers into this list's own storage, so it must not outlive the list.
const AssociationGroup* AssociationList::group() const {
  if (associations_.groups.empty()) return nullptr;
  return &associations_.groups[static_cast<std::size_t>(groupIndex())];
}

std::int64_t AssociationList::indexInGroup() const {
  if (starts_.empty()) return index_;
  return index_ - starts_[static_cast<std::size_t>(groupIndex())];
}

std::optional<std::string> AssociationList::selectedWord() const {
  const AssociationGroup* current = group();
  if (current == nullptr) return std::nullopt;
  const std::int64_t position = indexInGroup();
  if (position < 0 || position >= static_cast<std::int64_t>(current->words.size())) {
    return std::nullopt;
  }
  return current->words[static_cast<std::size_t>(position)];
}

// Wraps at both ends: among 9 words, a step of -1 from index 0 lands on 8.
void AssociationList::move(std::int64_t by) {
  if (count_ <= 0) return;
  // Both terms are below `count_`, so their sum cannot overflow.
  index_ = (wrapped(index_, count_) + wrapped(by, count_)) % count_;
}

// Lands on the first word of the target group, also when going back from the middle of a group.
// Reducing the step first keeps the sum from overflowing.
void AssociationList::moveGroup(std::int64_t by) {
  if (count_ <= 0 || starts_.empty()) return;
  const auto groups = static_cast<std::int64_t>(starts_.size());
  const std::int64_t target = (groupIndex() + wrapped(by, groups)) % groups;
  index_ = starts_[static_cast<std::size_t>(target)];
}

// Pages are counted within a group, and a move selects the first word of the page it reaches. A
// step beyond the group's pages goes only to the neighbouring group, however large the step is.
void AssociationList::movePage(std::int64_t by, std::int64_t perPage) {
  if (perPage <= 0 || count_ <= 0 || starts_.empty()) return;
  const std::int64_t current = groupIndex();
  const std::int64_t size = groupSize(current);
  const std::int64_t page = indexInGroup() / perPage;
  // Rounds up without adding to the size, which could overflow for a huge perPage: 7 words at 3
  // per page make 3 pages.
  const std::int64_t pages = size / perPage + (size % perPage != 0 ? 1 : 0);
  // The target page `page + by` lies in 0..<pages; tested on `by` alone, so nothing overflows.
  if (by >= -page && by < pages - page) {
    index_ = starts_[static_cast<std::size_t>(current)] + perPage * (page + by);
    return;
  }
  if (by > 0) {
    moveGroup(1);
    return;
  }
  moveGroup(-1);
  const std::int64_t previous = groupIndex();
  const std::int64_t previousSize = groupSize(previous);
  // Going back enters the previous group at its last page: with 7 words at 3 per page, the offset
  // is 3 * (6 / 3) = 6.
  if (previousSize > 0) index_ += perPage * ((previousSize - 1) / perPage);
}

void AssociationList::selectFirst() { index_ = 0; }

void AssociationList::selectLast() { index_ = count_ > 0 ? count_ - 1 : 0; }

// The number counts from 1 on the current page. At 3 per page, position 4 of a 5-word group is on
// the page starting at 3, which holds two words: number 2 selects position 4, and number 3 returns
// false with the selection unchanged.
bool AssociationList::select(std::int64_t number, std::int64_t perPage) {
  const std::int64_t size = std::max<std::int64_t>(perPage, 1);
  if (number < 1 || number > size || starts_.empty()) return false;
  const std::int64_t position = indexInGroup();
  if (position < 0) return false;
  const std::int64_t pageStart = size * (position / size);
  // `pageStart` is at most `position`, so the room left in the group is exact.
  if (number - 1 >= groupSize(groupIndex()) - pageStart) return false;
  index_ = starts_[static_cast<std::size_t>(groupIndex())] + pageStart + number - 1;
  return true;
}

AssociationList::Page AssociationList::page(std::int64_t perPage) const {
  const AssociationGroup* current = group();
  const std::int64_t position = indexInGroup();
  if (current == nullptr || position < 0 ||
      position >= static_cast<std::int64_t>(current->words.size())) {
    return {};
  }
  const std::int64_t size = std::max<std::int64_t>(perPage, 1);
  const std::int64_t pageStart = size * (position / size);
  const std::int64_t available = static_cast<std::int64_t>(current->words.size()) - pageStart;
  const std::int64_t length = std::min(size, available);
  const auto first = current->words.begin() + pageStart;
  // The second value is the selection relative to the page: position 4 on a page starting at 3
  // gives 1.
  return {std::vector<std::string>(first, first + length), position - pageStart};
}

std::string description(const AssociationList& list) {
  std::ostringstream out;
  out << "AssociationList(index: " << list.index() << ", words: " << list.count() << ")";
  return out.str();
}

std::ostream& operator<<(std::ostream& out, const AssociationList& list) {
  return out << description(list);
}

}  // namespace yorune
