#include "YoruneDomain/Support/JSONValue.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "YoruneDomain/Support/JSONMemory.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {

// MARK: Release and copy

struct detail::JSONAccess::Tree {
  static bool isNonEmptyContainer(const JSONValue& value) {
    return (value.tag_ == Tag::kArray && !value.payload_.array.empty()) ||
           (value.tag_ == Tag::kObject && !value.payload_.object.empty());
  }

  static bool hasNonEmptyContainerChild(const JSONValue& value) {
    if (value.tag_ == Tag::kArray) {
      for (const JSONValue& element : value.payload_.array) {
        if (isNonEmptyContainer(element)) return true;
      }
    } else if (value.tag_ == Tag::kObject) {
      for (const Member& member : value.payload_.object) {
        if (isNonEmptyContainer(member.second)) return true;
      }
    }
    return false;
  }

  // Takes the children of `value` that hold non-empty containers onto `pending`; what stays
  // behind is at most two levels deep and can be destroyed the ordinary way.
  static void takeContainerChildren(JSONValue& value, JSONValue::Array& pending) {
    if (value.tag_ == Tag::kArray) {
      for (JSONValue& element : value.payload_.array) {
        if (hasNonEmptyContainerChild(element)) pending.append(element);
      }
    } else if (value.tag_ == Tag::kObject) {
      for (Member& member : value.payload_.object) {
        if (hasNonEmptyContainerChild(member.second)) pending.append(member.second);
      }
    }
  }

  // Releases what lies below `value` through an explicit stack, for trees of any depth.
  static void releaseIteratively(JSONValue& value) {
    JSONValue::Array pending;
    takeContainerChildren(value, pending);
    while (!pending.empty()) {
      JSONValue next;
      next.steal(pending.back());
      pending.pop_back();
      takeContainerChildren(next, pending);
    }
  }

  // Empties the containers below `value`, deepest first, so that destroying it is shallow.
  // Ordinary documents are released by plain recursion; below `kRecursiveReleaseDepth` levels
  // the explicit stack takes over, so no depth of nesting exhausts the call stack. A parsed
  // document inside the value is a leaf here: its own release starts afresh.
  static constexpr std::size_t kRecursiveReleaseDepth = 64;

  static void releaseChild(JSONValue& child, std::size_t depth) {
    if (!isNonEmptyContainer(child)) return;
    if (depth == kRecursiveReleaseDepth) {
      releaseIteratively(child);
      return;
    }
    release(child, depth + 1);
    if (child.tag_ == Tag::kArray) {
      child.payload_.array.clear();
    } else {
      child.payload_.object.clear();
    }
  }

  static void release(JSONValue& value, std::size_t depth) {
    if (value.tag_ == Tag::kArray) {
      for (JSONValue& element : value.payload_.array) releaseChild(element, depth);
    } else {
      for (Member& member : value.payload_.object) releaseChild(member.second, depth);
    }
  }

  // Copies the containers below `source`, itself a non-empty container, into `target`, a null
  // value, depth first through an explicit stack of the containers open, for trees of any depth.
  // Each container copied has room for all its elements before the first is made, so the open
  // ones never move. Throws what an allocation throws, leaving `target` whole.
  static void copyContainers(JSONValue& target, const JSONValue& source) {
    struct Open {
      const JSONValue* source;
      JSONValue* target;
      std::size_t next;
    };
    constexpr std::size_t kOnStack = 32;
    std::array<Open, kOnStack> onStack;
    std::vector<Open> deeper;
    std::size_t depth = 0;
    const auto open = [&](const JSONValue& from, JSONValue& to) {
      if (from.tag_ == Tag::kArray) {
        ::new (&to.payload_.array) JSONValue::Array();
        to.tag_ = Tag::kArray;
        to.payload_.array.reserve(from.payload_.array.size());
      } else {
        ::new (&to.payload_.object) JSONObject();
        to.tag_ = Tag::kObject;
        to.payload_.object.members_.reserve(from.payload_.object.size());
      }
      if (depth < kOnStack) {
        onStack[depth] = {&from, &to, 0};
      } else {
        deeper.push_back({&from, &to, 0});
      }
      ++depth;
    };
    // Makes the next element of the open container in `place`: a scalar, a string or an empty
    // container at once; true when it is a container to open.
    const auto copyElement = [&](JSONValue& place, const JSONValue& element) {
      const JSONValue& from = element.self();
      if (!isNonEmptyContainer(from)) {
        place.copyFrom(from);
        return false;
      }
      open(from, place);
      return true;
    };
    open(source, target);
    while (depth > 0) {
      Open& top = depth <= kOnStack ? onStack[depth - 1] : deeper.back();
      bool opened = false;
      if (top.source->tag_ == Tag::kArray) {
        const JSONValue::Array& elements = top.source->payload_.array;
        JSONValue::Array& copied = top.target->payload_.array;
        while (!opened && top.next < elements.size()) {
          JSONValue& place = *::new (copied.data_ + copied.size_) JSONValue();
          ++copied.size_;
          opened = copyElement(place, elements[top.next++]);
        }
      } else {
        const JSONObject::Members& members = top.source->payload_.object.members_;
        JSONObject::Members& copied = top.target->payload_.object.members_;
        while (!opened && top.next < members.size()) {
          const Member& member = members[top.next++];
          Member& place = *::new (copied.data_ + copied.size_) Member(
              std::piecewise_construct, std::forward_as_tuple(member.first.view()), std::tuple<>());
          ++copied.size_;
          opened = copyElement(place.second, member.second);
        }
      }
      // `top` may have moved as a container was opened; one left with nothing to copy closes.
      if (opened) continue;
      if (depth > kOnStack) deeper.pop_back();
      --depth;
    }
  }
};

// MARK: The value

void JSONValue::destroy() noexcept {
  switch (tag_) {
    case kString:
      payload_.string.~String();
      break;
    case kArray:
      if (!payload_.array.empty()) detail::JSONAccess::Tree::release(*this, 0);
      payload_.array.~Array();
      break;
    case kObject:
      if (!payload_.object.empty()) detail::JSONAccess::Tree::release(*this, 0);
      payload_.object.~Object();
      break;
    case kDocument: {
      detail::JSONDocument* document = payload_.document;
      // The document lies in its first chunk.
      detail::JSONChunk* chunks = document->chunks;
      if (document->reachedForChange) document->~JSONDocument();
      detail::releaseJSONChunks(chunks);
      break;
    }
    case kBoolean:
    case kNumber:
    case kNull:
      break;
  }
  tag_ = kNull;
}

void JSONValue::copyFrom(const JSONValue& other) {
  // A copy of a document is a value of its own, on the heap.
  const JSONValue& source = other.self();
  switch (source.tag_) {
    case kBoolean:
      payload_.boolean = source.payload_.boolean;
      break;
    case kNumber:
      payload_.number = source.payload_.number;
      break;
    case kString:
      ::new (&payload_.string) String(source.payload_.string.view());
      break;
    case kArray:
    case kObject:
      if (detail::JSONAccess::Tree::isNonEmptyContainer(source)) {
        // Built apart, so that a copy cut short by a failed allocation is released whole.
        JSONValue copy;
        detail::JSONAccess::Tree::copyContainers(copy, source);
        steal(copy);
        return;
      }
      if (source.tag_ == kArray) {
        ::new (&payload_.array) Array();
      } else {
        ::new (&payload_.object) Object();
      }
      break;
    case kNull:
    case kDocument:
      break;
  }
  tag_ = source.tag_;
}

JSONValue JSONValue::boolean(bool value) {
  JSONValue result;
  result.payload_.boolean = value;
  result.tag_ = kBoolean;
  return result;
}

JSONValue JSONValue::number(double value) {
  JSONValue result;
  result.payload_.number = value;
  result.tag_ = kNumber;
  return result;
}

JSONValue JSONValue::string(std::string_view value) {
  JSONValue result;
  ::new (&result.payload_.string) String(value);
  result.tag_ = kString;
  return result;
}

JSONValue JSONValue::array(Array value) {
  JSONValue result;
  ::new (&result.payload_.array) Array(std::move(value));
  result.tag_ = kArray;
  return result;
}

JSONValue JSONValue::object(Object value) {
  JSONValue result;
  ::new (&result.payload_.object) Object(std::move(value));
  result.tag_ = kObject;
  return result;
}

const JSONValue* JSONValue::member(std::string_view key) const {
  const Object* object = objectValue();
  if (object == nullptr) return nullptr;
  const auto position = object->find(key);
  return position == object->end() ? nullptr : &position->second;
}

std::optional<std::int64_t> JSONValue::integerValue() const {
  const double* value = numberValue();
  if (value == nullptr || !std::isfinite(*value) || std::trunc(*value) != *value) {
    return std::nullopt;
  }
  // 2^63 is exactly representable; the range is [-2^63, 2^63).
  constexpr double kLimit = 9223372036854775808.0;
  if (*value < -kLimit || *value >= kLimit) return std::nullopt;
  return static_cast<std::int64_t>(*value);
}

bool JSONValue::operator==(const JSONValue& other) const {
  std::vector<std::pair<const JSONValue*, const JSONValue*>> pending;
  const JSONValue* a = this;
  const JSONValue* b = &other;
  while (true) {
    if (a->kind() != b->kind()) return false;
    switch (a->kind()) {
      case Kind::boolean:
        if (*a->boolValue() != *b->boolValue()) return false;
        break;
      case Kind::number:
        if (!(*a->numberValue() == *b->numberValue())) return false;
        break;
      case Kind::string:
        if (!text::canonicallyEqual(*a->stringValue(), *b->stringValue())) return false;
        break;
      case Kind::array: {
        const Array& left = *a->arrayValue();
        const Array& right = *b->arrayValue();
        if (left.size() != right.size()) return false;
        for (std::size_t i = 0; i < left.size(); ++i) pending.emplace_back(&left[i], &right[i]);
        break;
      }
      case Kind::object: {
        const Object& left = *a->objectValue();
        const Object& right = *b->objectValue();
        if (left.size() != right.size()) return false;
        // Both maps are in the same canonical order, so equal maps pair up member by member.
        for (auto l = left.begin(), r = right.begin(); l != left.end(); ++l, ++r) {
          if (!text::canonicallyEqual(l->first, r->first)) return false;
          pending.emplace_back(&l->second, &r->second);
        }
        break;
      }
      case Kind::null:
        break;
    }
    if (pending.empty()) return true;
    a = pending.back().first;
    b = pending.back().second;
    pending.pop_back();
  }
}

std::string description(const JSONValue& value) {
  switch (value.kind()) {
    case JSONValue::Kind::boolean:
      return "bool";
    case JSONValue::Kind::number:
      return "number";
    case JSONValue::Kind::string:
      return "string(length: " + std::to_string(text::characterCount(*value.stringValue())) + ")";
    case JSONValue::Kind::array:
      return "array(" + std::to_string(value.arrayValue()->size()) + ")";
    case JSONValue::Kind::object:
      return "object(" + std::to_string(value.objectValue()->size()) + ")";
    case JSONValue::Kind::null:
      return "null";
  }
  return "null";
}

std::ostream& operator<<(std::ostream& out, const JSONValue& value) {
  return out << description(value);
}

}  // namespace yorune
