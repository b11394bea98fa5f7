#pragma once

// The input mode last used in each application, and the mode to take when one gains focus.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "YoruneDomain/Input/InputMode.h"

namespace yorune {

/// Remembers the last mode of at most `capacity` applications, dropping the least recently
/// recorded one. Application identifiers compare lowercased.
class AppModeMemory {
 public:
  /// A capacity below 1 counts as 1.
  explicit AppModeMemory(std::int64_t capacity);

  std::int64_t capacity() const { return capacity_; }
  /// The mode most recently recorded, whatever the application.
  std::optional<InputMode> lastMode() const { return lastMode_; }

  /// Records `mode` as the last mode, and as the mode of `application` when one with a non-empty
  /// identifier is given.
  void record(InputMode mode, std::optional<std::string_view> application);

  /// The mode to switch to as `application` gains focus, or none to keep the mode; none too when
  /// the application that last gained focus gains it again. Remembers the application as focused.
  std::optional<InputMode> enter(std::optional<std::string_view> application, AppProfile profile);

  /// The mode `enter` would choose by the profile alone, without the same-application test and
  /// without changing anything.
  std::optional<InputMode> mode(std::optional<std::string_view> entering, AppProfile profile) const;

  /// The remembered mode of an application, or none.
  std::optional<InputMode> mode(std::string_view of) const;

  bool operator==(const AppModeMemory&) const = default;

 private:
  std::int64_t capacity_ = 1;
  std::optional<InputMode> lastMode_;
  /// Keyed by the lowercased identifier in NFC, so equivalent spellings meet.
  std::unordered_map<std::string, InputMode> modes_;
  /// The keys of `modes_`, least recently recorded first.
  std::vector<std::string> order_;
  std::optional<std::string> current_;
};

/// "AppModeMemory(capacity: 256)"; no identifier is written.
std::ostream& operator<<(std::ostream& out, const AppModeMemory& memory);

}  // namespace yorune
