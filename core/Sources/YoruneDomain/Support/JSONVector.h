#pragma once

// The sequence of a JSON array and of an object's members. Include JSONValue.h, which brings it.

#include <algorithm>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <new>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>

#include "YoruneDomain/Support/JSONMemory.h"
#include "YoruneDomain/Support/JSONString.h"

namespace yorune {

class JSONValue;
class JSONObject;

namespace detail {
struct JSONAccess;
}  // namespace detail

/// The sequence of a JSON array, and of an object's members: contiguous, with the operations of
/// `std::vector` the library uses. Its elements may lie in a parsed document's chunks; then
/// moving the whole sequence out copies it, while growing it moves the elements to the heap.
///
/// References stay valid as in `std::vector`: an insertion that grows past `capacity()` (the
/// first insertion into a parsed sequence always does) invalidates every reference, pointer
/// and iterator into the sequence; one within capacity, and an erasure, those at and after the
/// place. An inserting operation (`push_back`, `emplace_back`, `insert`, `emplace`, `assign`,
/// `resize`) may take a value that lies in the sequence itself: it is copied before anything
/// moves. Elements are made and ended in place, never assigned, so an object's member keeps its
/// key const.
template <class T>
class JSONVector {
 public:
  using value_type = T;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using reference = T&;
  using const_reference = const T&;
  using pointer = T*;
  using const_pointer = const T*;
  using iterator = T*;
  using const_iterator = const T*;
  using reverse_iterator = std::reverse_iterator<iterator>;
  using const_reverse_iterator = std::reverse_iterator<const_iterator>;

  JSONVector() noexcept = default;
  JSONVector(std::initializer_list<T> values) { assign(values.begin(), values.end()); }
  explicit JSONVector(size_type count) { resize(count); }
  JSONVector(size_type count, const T& value) { assign(count, value); }
  template <std::input_iterator Iterator>
  JSONVector(Iterator first, Iterator last) {
    assign(first, last);
  }
  JSONVector(const JSONVector& other) { assign(other.begin(), other.end()); }
  JSONVector(JSONVector&& other) noexcept;
  JSONVector& operator=(const JSONVector& other);
  JSONVector& operator=(JSONVector&& other) noexcept;
  JSONVector& operator=(std::initializer_list<T> values);
  ~JSONVector() { destroy(); }

  template <std::input_iterator Iterator>
  void assign(Iterator first, Iterator last);
  void assign(size_type count, const T& value);
  void assign(std::initializer_list<T> values) { assign(values.begin(), values.end()); }

  iterator begin() noexcept { return data_; }
  iterator end() noexcept { return data_ + size_; }
  const_iterator begin() const noexcept { return data_; }
  const_iterator end() const noexcept { return data_ + size_; }
  const_iterator cbegin() const noexcept { return data_; }
  const_iterator cend() const noexcept { return data_ + size_; }
  reverse_iterator rbegin() noexcept { return reverse_iterator(end()); }
  reverse_iterator rend() noexcept { return reverse_iterator(begin()); }
  const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); }
  const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); }

  size_type size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  size_type capacity() const noexcept;
  static constexpr size_type max_size() noexcept { return size_type{1} << 31; }
  void reserve(size_type count);
  void clear() noexcept;

  T* data() noexcept { return data_; }
  const T* data() const noexcept { return data_; }
  T& operator[](size_type index) noexcept { return data_[index]; }
  const T& operator[](size_type index) const noexcept { return data_[index]; }
  /// Throws `std::out_of_range` past the end.
  T& at(size_type index);
  const T& at(size_type index) const;
  T& front() noexcept { return data_[0]; }
  const T& front() const noexcept { return data_[0]; }
  T& back() noexcept { return data_[size_ - 1]; }
  const T& back() const noexcept { return data_[size_ - 1]; }

  void push_back(const T& value) { emplace_back(value); }
  void push_back(T&& value) { emplace_back(std::move(value)); }
  template <class... Arguments>
  T& emplace_back(Arguments&&... arguments);
  void pop_back() noexcept;

  iterator insert(const_iterator position, const T& value) { return emplace(position, value); }
  iterator insert(const_iterator position, T&& value) {
    return emplace(position, std::move(value));
  }
  template <std::input_iterator Iterator>
  iterator insert(const_iterator position, Iterator first, Iterator last);
  template <class... Arguments>
  iterator emplace(const_iterator position, Arguments&&... arguments);
  iterator erase(const_iterator position) { return erase(position, position + 1); }
  iterator erase(const_iterator first, const_iterator last);

  void resize(size_type count);
  void resize(size_type count, const T& value);
  void swap(JSONVector& other) noexcept;

  friend bool operator==(const JSONVector& a, const JSONVector& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  friend struct detail::JSONAccess;
  friend class JSONValue;
  friend class JSONObject;

  // Moves `from` into the raw place `to`, wherever its blocks lie, and ends `from`: its place
  // is raw again, to be reused or released, never destroyed. A member's key, being const, is
  // taken over as its bytes rather than emptied.
  static void relocate(T* to, T& from) noexcept;
  // Makes an element from `arguments` in raw memory before anything moves (they may name an
  // element), and relocates it with `place`, which may grow the sequence.
  template <class Place, class... Arguments>
  void makeThenPlace(Place place, Arguments&&... arguments);
  // A heap block for at least `count` elements, its capacity a power of two.
  void reallocate(size_type count);
  void destroy() noexcept;
  void steal(JSONVector& other) noexcept {
    data_ = other.data_;
    size_ = other.size_;
    capacityLog_ = other.capacityLog_;
    flags_ = other.flags_;
    other.data_ = nullptr;
    other.size_ = 0;
    other.capacityLog_ = 0;
    other.flags_ = 0;
  }
  // Takes `stolen` over at the end, leaving it null but alive.
  void append(JSONValue& stolen) requires std::same_as<T, JSONValue> {
    reserve(size_type{size_} + 1);
    ::new (data_ + size_) T();
    data_[size_].steal(stolen);
    ++size_;
  }
  // Relocates `from`, which lies outside this sequence, to the end; `from` is ended.
  void relocateBack(T& from) {
    reserve(size_type{size_} + 1);
    relocate(data_ + size_, from);
    ++size_;
  }

  T* data_ = nullptr;
  std::uint32_t size_ = 0;
  // A heap block holds 2^capacityLog_ elements; a block in chunks holds exactly size_.
  std::uint8_t capacityLog_ = 0;
  std::uint8_t flags_ = 0;
};

template <class T>
void JSONVector<T>::relocate(T* to, T& from) noexcept {
  if constexpr (std::is_same_v<T, JSONValue>) {
    ::new (to) T();
    to->steal(from);
  } else {
    // The key's block now belongs to the new key, and the value left behind is null: `from` is
    // abandoned without its destructor.
    T& made =
        *::new (to) T(std::piecewise_construct,
                      std::forward_as_tuple(JSONString::Relocated{}, from.first), std::tuple<>());
    made.second.steal(from.second);
  }
}

template <class T>
template <class Place, class... Arguments>
void JSONVector<T>::makeThenPlace(Place place, Arguments&&... arguments) {
  alignas(T) std::byte raw[sizeof(T)];
  T* made = ::new (static_cast<void*>(raw)) T(std::forward<Arguments>(arguments)...);
  try {
    place(*made);
  } catch (...) {
    made->~T();
    throw;
  }
}

template <class T>
JSONVector<T>::JSONVector(JSONVector&& other) noexcept {
  if ((other.flags_ & detail::kJSONReachesChunks) != 0) {
    assign(other.begin(), other.end());
  } else {
    steal(other);
  }
}

template <class T>
JSONVector<T>& JSONVector<T>::operator=(const JSONVector& other) {
  if (this != &other) {
    JSONVector copy(other);
    destroy();
    steal(copy);
  }
  return *this;
}

template <class T>
JSONVector<T>& JSONVector<T>::operator=(JSONVector&& other) noexcept {
  if (this != &other) {
    JSONVector taken(std::move(other));
    destroy();
    steal(taken);
  }
  return *this;
}

template <class T>
JSONVector<T>& JSONVector<T>::operator=(std::initializer_list<T> values) {
  assign(values.begin(), values.end());
  return *this;
}

template <class T>
template <std::input_iterator Iterator>
void JSONVector<T>::assign(Iterator first, Iterator last) {
  // The source may be this vector's own elements: the new sequence is built apart.
  JSONVector built;
  if constexpr (std::forward_iterator<Iterator>) {
    built.reserve(static_cast<size_type>(std::distance(first, last)));
  }
  for (; first != last; ++first) built.emplace_back(*first);
  destroy();
  steal(built);
}

template <class T>
void JSONVector<T>::assign(size_type count, const T& value) {
  JSONVector built;
  built.reserve(count);
  for (size_type i = 0; i < count; ++i) built.emplace_back(value);
  destroy();
  steal(built);
}

template <class T>
typename JSONVector<T>::size_type JSONVector<T>::capacity() const noexcept {
  if (data_ == nullptr) return 0;
  if ((flags_ & detail::kJSONInChunks) != 0) return size_;
  return size_type{1} << capacityLog_;
}

template <class T>
void JSONVector<T>::reallocate(size_type count) {
  if (count > max_size()) throw std::length_error("JSON array is too long");
  const auto log = static_cast<std::uint8_t>(std::bit_width(std::max<size_type>(count, 4) - 1));
  T* block = static_cast<T*>(detail::allocateJSONBlock((size_type{1} << log) * sizeof(T)));
  for (std::uint32_t i = 0; i < size_; ++i) relocate(block + i, data_[i]);
  if (data_ != nullptr && (flags_ & detail::kJSONInChunks) == 0) {
    detail::releaseJSONBlock(data_, capacity() * sizeof(T));
  }
  data_ = block;
  capacityLog_ = log;
  flags_ = static_cast<std::uint8_t>(flags_ & ~detail::kJSONInChunks);
}

template <class T>
void JSONVector<T>::reserve(size_type count) {
  if (count > capacity()) reallocate(count);
}

template <class T>
void JSONVector<T>::clear() noexcept {
  for (std::uint32_t i = size_; i-- > 0;) data_[i].~T();
  size_ = 0;
}

template <class T>
void JSONVector<T>::destroy() noexcept {
  clear();
  if (data_ != nullptr && (flags_ & detail::kJSONInChunks) == 0) {
    detail::releaseJSONBlock(data_, capacity() * sizeof(T));
  }
  data_ = nullptr;
  capacityLog_ = 0;
  flags_ = 0;
}

template <class T>
T& JSONVector<T>::at(size_type index) {
  if (index >= size_) throw std::out_of_range("JSON array has no such element");
  return data_[index];
}

template <class T>
const T& JSONVector<T>::at(size_type index) const {
  if (index >= size_) throw std::out_of_range("JSON array has no such element");
  return data_[index];
}

template <class T>
template <class... Arguments>
T& JSONVector<T>::emplace_back(Arguments&&... arguments) {
  if (size_ < capacity()) {
    ::new (data_ + size_) T(std::forward<Arguments>(arguments)...);
    return data_[size_++];
  }
  // The arguments may name an element: the new one is made before the old block is left.
  makeThenPlace([this](T& made) { relocateBack(made); }, std::forward<Arguments>(arguments)...);
  return data_[size_ - 1];
}

template <class T>
void JSONVector<T>::pop_back() noexcept {
  data_[--size_].~T();
}

template <class T>
template <class... Arguments>
typename JSONVector<T>::iterator JSONVector<T>::emplace(const_iterator position,
                                                        Arguments&&... arguments) {
  const auto index = static_cast<size_type>(position - data_);
  makeThenPlace(
      [this, index](T& made) {
        reserve(size_type{size_} + 1);
        for (size_type i = size_; i > index; --i) relocate(data_ + i, data_[i - 1]);
        relocate(data_ + index, made);
        ++size_;
      },
      std::forward<Arguments>(arguments)...);
  return data_ + index;
}

template <class T>
template <std::input_iterator Iterator>
typename JSONVector<T>::iterator JSONVector<T>::insert(const_iterator position, Iterator first,
                                                       Iterator last) {
  const auto index = static_cast<size_type>(position - data_);
  JSONVector made(first, last);
  const size_type count = made.size_;
  reserve(size_type{size_} + count);
  for (size_type i = size_; i > index; --i) relocate(data_ + i - 1 + count, data_[i - 1]);
  for (size_type i = 0; i < count; ++i) relocate(data_ + index + i, made.data_[i]);
  made.size_ = 0;
  size_ += static_cast<std::uint32_t>(count);
  return data_ + index;
}

template <class T>
typename JSONVector<T>::iterator JSONVector<T>::erase(const_iterator first, const_iterator last) {
  const auto index = static_cast<size_type>(first - data_);
  const auto count = static_cast<size_type>(last - first);
  if (count == 0) return data_ + index;
  for (size_type i = index; i < index + count; ++i) data_[i].~T();
  for (size_type i = index + count; i < size_; ++i) relocate(data_ + i - count, data_[i]);
  size_ -= static_cast<std::uint32_t>(count);
  return data_ + index;
}

template <class T>
void JSONVector<T>::resize(size_type count) {
  if (count < size_) {
    erase(begin() + count, end());
    return;
  }
  reserve(count);
  while (size_ < count) emplace_back();
}

template <class T>
void JSONVector<T>::resize(size_type count, const T& value) {
  if (count < size_) {
    erase(begin() + count, end());
    return;
  }
  const T copy(value);
  reserve(count);
  while (size_ < count) emplace_back(copy);
}

template <class T>
void JSONVector<T>::swap(JSONVector& other) noexcept {
  JSONVector taken;
  taken.steal(other);
  other.steal(*this);
  steal(taken);
}

}  // namespace yorune
