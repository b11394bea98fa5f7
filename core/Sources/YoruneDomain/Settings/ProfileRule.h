#pragma once

// The rule that picks an application's profile by a prefix of its identifier, and the rules a
// new configuration starts with.

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "YoruneDomain/Input/InputMode.h"
#include "YoruneDomain/Settings/ProfileRulePlatform.h"
#include "YoruneDomain/Support/JSONValue.h"

namespace yorune {

struct ProfileRule {
  /// Matches every application whose identifier begins with it, compared without regard to
  /// case.
  std::string applicationPrefix;
  AppProfile profile = AppProfile::standard;

  /// On Windows: a prefix ending in ".exe" (in any case) or holding no dot; on macOS: any prefix
  /// not ending in ".exe". A prefix without a dot shows on both.
  bool isShown(ApplicationPlatform platform) const;

  /// Decoded whole: "applicationPrefix" and "profile" (an exact case name) are required.
  static ProfileRule decode(const JSONValue& value);
  JSONValue encode() const;

  /// The prefix under canonical equivalence (letter case counts), and the profile.
  bool operator==(const ProfileRule& other) const;
};

std::ostream& operator<<(std::ostream& out, const ProfileRule& rule);

/// The rules shown on `platform`, in list order.
std::vector<ProfileRule> shown(std::span<const ProfileRule> rules, ApplicationPlatform platform);

/// A move of a rule among the rules shown on one platform.
struct ProfileRuleMoveOptions {
  /// Places to move by among the shown rules: negative towards the front.
  std::int64_t offset = 0;
  ApplicationPlatform platform = ApplicationPlatform::macOS;
};

/// True when `move` would change the list: the first shown rule equal to `rule` (the prefix
/// compared exactly, case included) has a shown rule `offset` places away. Any offset is safe;
/// one beyond the shown rules gives false.
bool canMove(std::span<const ProfileRule> rules, const ProfileRule& rule,
             ProfileRuleMoveOptions options);

/// Swaps the first shown rule equal to `rule` with the shown rule `offset` places away; the
/// rules of the other platform between them stay where they are. Does nothing when `canMove` is
/// false.
void move(std::vector<ProfileRule>& rules, const ProfileRule& rule, ProfileRuleMoveOptions options);

namespace DefaultSettings {

/// 15 rules with the profile `terminal`, macOS identifiers then Windows names.
const std::vector<ProfileRule>& terminalRules();
/// 20 rules with the profile `programming`, macOS identifiers then Windows names.
const std::vector<ProfileRule>& programmingRules();

}  // namespace DefaultSettings

}  // namespace yorune
