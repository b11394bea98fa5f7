/*
 * Keeps a map from application key to mode and a vector of the same keys in recording order;
 * `record` changes both together and is what moves a key to the recent end. `enter` and `mode`
 * only read them, so gaining focus does not protect an application from being dropped. `current_`
 * is separate from both and is set by `enter` alone.
 */
#include "YoruneDomain/Input/AppModeMemory.h"

#include <algorithm>

#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

std::string identifierKey(std::string_view application) {
  return text::nfc(text::lowercased(application));
}

}  // namespace

AppModeMemory::AppModeMemory(std::int64_t capacity)
    : capacity_(std::max<std::int64_t>(capacity, 1)) {}

void AppModeMemory::record(InputMode mode, std::optional<std::string_view> application) {
  lastMode_ = mode;
  if (!application) return;
  std::string key = identifierKey(*application);
  if (key.empty()) return;
  // Repeated records for one application are already at the recent end, so the linear search and
  // erase are skipped.
  if (!order_.empty() && order_.back() == key) {
    modes_[key] = mode;
    return;
  }
  // This must be asked before the assignment, because `operator[]` inserts a missing key.
  const bool known = modes_.contains(key);
  modes_[key] = mode;
  if (known) order_.erase(std::find(order_.begin(), order_.end(), key));
  order_.push_back(std::move(key));
  // One call adds at most one key, so removing one is enough. With capacity 2, recording a, b, a,
  // c drops b.
  if (static_cast<std::int64_t>(order_.size()) > capacity_) {
    modes_.erase(order_.front());
    order_.erase(order_.begin());
  }
}

std::optional<InputMode> AppModeMemory::enter(std::optional<std::string_view> application,
                                              AppProfile profile) {
  std::optional<std::string> key;
  if (application) key = identifierKey(*application);
  // Entering with no application clears `current_` below, so the previous application counts as
  // newly focused when it returns.
  if (key && current_ && *key == *current_) return std::nullopt;
  const auto result = mode(application, profile);
  current_ = std::move(key);
  return result;
}

std::optional<InputMode> AppModeMemory::mode(std::optional<std::string_view> entering,
                                             AppProfile profile) const {
  switch (profile) {
    case AppProfile::imeOff:
      return InputMode::direct;
    case AppProfile::imeOn:
      return InputMode::japanese;
    case AppProfile::remembersMode:
      if (!entering) return std::nullopt;
      return mode(*entering);
    case AppProfile::standard:
    case AppProfile::programming:
    case AppProfile::terminal:
    case AppProfile::direct:
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<InputMode> AppModeMemory::mode(std::string_view of) const {
  const auto found = modes_.find(identifierKey(of));
  if (found == modes_.end()) return std::nullopt;
  return found->second;
}

std::ostream& operator<<(std::ostream& out, const AppModeMemory& memory) {
  return out << "AppModeMemory(capacity: " << memory.capacity() << ")";
}

}  // namespace yorune
