#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "YoruneDomain/Support/ASCII.h"
#include "YoruneDomain/Support/JSONMemory.h"
#include "YoruneDomain/Support/JSONObject.h"
#include "YoruneDomain/Support/JSONValue.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {

namespace {

bool keyBefore(const JSONObject::value_type& member, std::string_view key) {
  return text::canonicalCompare(member.first, key) < 0;
}

}  // namespace

JSONObject::JSONObject(std::initializer_list<value_type> members) {
  members_.reserve(members.size());
  for (const value_type& member : members) try_emplace(member.first.view(), member.second);
}

JSONObject::iterator JSONObject::lower_bound(std::string_view key) {
  return std::lower_bound(members_.begin(), members_.end(), key, keyBefore);
}

JSONObject::const_iterator JSONObject::lower_bound(std::string_view key) const {
  return std::lower_bound(members_.begin(), members_.end(), key, keyBefore);
}

JSONObject::iterator JSONObject::find(std::string_view key) {
  const auto position = lower_bound(key);
  if (position == members_.end() || text::canonicalCompare(position->first, key) != 0) {
    return members_.end();
  }
  return position;
}

JSONObject::const_iterator JSONObject::find(std::string_view key) const {
  const auto position = lower_bound(key);
  if (position == members_.end() || text::canonicalCompare(position->first, key) != 0) {
    return members_.end();
  }
  return position;
}

JSONValue& JSONObject::at(std::string_view key) {
  const auto position = find(key);
  if (position == members_.end()) throw std::out_of_range("JSON object has no such member");
  return position->second;
}

const JSONValue& JSONObject::at(std::string_view key) const {
  const auto position = find(key);
  if (position == members_.end()) throw std::out_of_range("JSON object has no such member");
  return position->second;
}

JSONValue& JSONObject::operator[](std::string_view key) { return try_emplace(key).first->second; }

std::pair<JSONObject::iterator, bool> JSONObject::insert(value_type member) {
  return try_emplace(member.first.view(), std::move(member.second));
}

std::size_t JSONObject::erase(std::string_view key) {
  const auto position = find(key);
  if (position == members_.end()) return 0;
  members_.erase(position);
  return 1;
}

bool JSONObject::operator==(const JSONObject& other) const {
  if (members_.size() != other.members_.size()) return false;
  for (std::size_t i = 0; i < members_.size(); ++i) {
    if (!text::canonicallyEqual(members_[i].first, other.members_[i].first) ||
        !(members_[i].second == other.members_[i].second)) {
      return false;
    }
  }
  return true;
}

void JSONObject::sortReadMembers() {
  const std::size_t count = members_.size();
  if (count < 2) return;
  // ASCII keys (what records and most writers use) are in canonical order when their bytes are.
  const bool ascii = std::all_of(members_.begin(), members_.end(), [](const value_type& member) {
    return ascii::isASCII(member.first);
  });
  const auto compare = [ascii](std::string_view a, std::string_view b) {
    return ascii ? a.compare(b) : text::canonicalCompare(a, b);
  };
  bool ordered = true;
  for (std::size_t i = 1; ordered && i < count; ++i) {
    ordered = compare(members_[i - 1].first, members_[i].first) < 0;
  }
  if (ordered) return;
  // The positions are sorted, equal keys in reading order so the last of each run is the one
  // read last, and each member is then moved once.
  constexpr std::size_t kOnStack = 64;
  std::array<std::uint32_t, kOnStack> small;
  std::vector<std::uint32_t> large;
  std::uint32_t* order = small.data();
  if (count > kOnStack) {
    large.resize(count);
    order = large.data();
  }
  for (std::size_t i = 0; i < count; ++i) order[i] = static_cast<std::uint32_t>(i);
  std::sort(order, order + count, [&](std::uint32_t a, std::uint32_t b) {
    const int comparison = compare(members_[a].first, members_[b].first);
    return comparison < 0 || (comparison == 0 && a < b);
  });
  Members sorted;
  sorted.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    value_type& member = members_[order[i]];
    if (i + 1 < count && compare(member.first, members_[order[i + 1]].first) == 0) {
      member.~value_type();
    } else {
      sorted.relocateBack(member);
    }
  }
  // Every member has been relocated or destroyed: only the block is left to release. Keys and
  // values that lie in a parsed document's chunks still do, so the sorted members still reach
  // them, and a move out of the document copies them.
  const auto reaches = static_cast<std::uint8_t>(members_.flags_ & detail::kJSONReachesChunks);
  members_.size_ = 0;
  members_.destroy();
  members_.steal(sorted);
  members_.flags_ = static_cast<std::uint8_t>(members_.flags_ | reaches);
}

}  // namespace yorune
