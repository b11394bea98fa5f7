#pragma once

// The members of a JSON object. Include JSONValue.h, which brings it and completes its member type.

#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "YoruneDomain/Support/JSONString.h"
#include "YoruneDomain/Support/JSONVector.h"

namespace yorune {

class JSONValue;

namespace detail {
struct JSONAccess;
}  // namespace detail

/// The members of a JSON object: a map from key to value whose keys compare under canonical
/// equivalence, iterated in ascending order of their NFC form. It offers the map operations the
/// library uses (find, emplace, try_emplace, insert_or_assign, erase, operator[]) over one sorted
/// array, which reads and copies far faster than a tree of nodes.
///
/// References stay valid as in the standard's flat map, not as in `std::map`: an operation that
/// inserts a member (`operator[]`, `insert`, `emplace`, `try_emplace` or `insert_or_assign` of an
/// absent key) or erases one invalidates every reference, pointer and iterator into the object,
/// and views of its keys and texts. One that finds its key present moves nothing. Each inserting
/// operation may take a key or value that lies in the object itself (another member's value, a
/// view of a key or of a text in it): the member is made before anything moves. What no
/// operation can protect is a reference taken before the call: in `o["c"] = o["a"]` the right
/// side is evaluated first, and the reference it yields dies as `o["c"]` inserts; write
/// `o.insert_or_assign("c", o.at("a"))` instead.
///
/// A member's key is const, as in the standard's maps: iteration, `find` and every inserting
/// operation hand out members whose value can be assigned or moved but whose key cannot be
/// renamed out of order.
///
/// Its inline insertions are defined at the end of JSONValue.h, where the member type is
/// complete.
class JSONObject {
 public:
  using key_type = JSONString;
  using mapped_type = JSONValue;
  using value_type = std::pair<const JSONString, JSONValue>;
  using Members = JSONVector<value_type>;
  using iterator = Members::iterator;
  using const_iterator = Members::const_iterator;
  using size_type = std::size_t;

  JSONObject() = default;
  /// As a map built from the list: of repeated keys the first is kept.
  JSONObject(std::initializer_list<value_type> members);

  iterator begin() { return members_.begin(); }
  iterator end() { return members_.end(); }
  const_iterator begin() const { return members_.begin(); }
  const_iterator end() const { return members_.end(); }
  const_iterator cbegin() const { return members_.cbegin(); }
  const_iterator cend() const { return members_.cend(); }
  std::size_t size() const { return members_.size(); }
  bool empty() const { return members_.empty(); }
  void clear() { members_.clear(); }
  void reserve(std::size_t count) { members_.reserve(count); }

  /// The first member whose key is not before `key`.
  iterator lower_bound(std::string_view key);
  const_iterator lower_bound(std::string_view key) const;
  iterator find(std::string_view key);
  const_iterator find(std::string_view key) const;
  bool contains(std::string_view key) const { return find(key) != end(); }
  std::size_t count(std::string_view key) const { return contains(key) ? 1 : 0; }
  /// Throws `std::out_of_range` for a missing key.
  JSONValue& at(std::string_view key);
  const JSONValue& at(std::string_view key) const;
  /// The member's value, inserted as null when missing.
  JSONValue& operator[](std::string_view key);

  /// Inserts the member unless the key is present; the iterator names the member either way.
  std::pair<iterator, bool> insert(value_type member);
  template <class... Arguments>
  std::pair<iterator, bool> emplace(std::string_view key, Arguments&&... arguments);
  template <class... Arguments>
  std::pair<iterator, bool> try_emplace(std::string_view key, Arguments&&... arguments);
  /// Inserts the member, or replaces the value of the present key (keeping its spelling).
  template <class Value>
  std::pair<iterator, bool> insert_or_assign(std::string_view key, Value&& value);

  iterator erase(const_iterator position) { return members_.erase(position); }
  std::size_t erase(std::string_view key);

  /// Appends members as they are read, in any order and with repeats; `sortReadMembers` then
  /// restores the order. Of repeated keys the last one read wins, spelling included.
  template <class Key>
  requires std::constructible_from<std::string, Key&&> JSONValue& appendReadMember(Key&& key);
  void sortReadMembers();

  /// Equal when both hold canonically equal keys with equal values.
  bool operator==(const JSONObject& other) const;

 private:
  friend struct detail::JSONAccess;
  friend class JSONValue;

  // Where `key` is, or would be inserted, and whether it is present.
  std::pair<iterator, bool> locate(std::string_view key);

  Members members_;
};

}  // namespace yorune
