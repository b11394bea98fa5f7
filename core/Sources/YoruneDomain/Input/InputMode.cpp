/*
 * Answers what an input style or application profile implies, and compares and prints the input
 * types. The switches have no default label, so a compiler can warn when a new enumerator is left
 * out; the return after each switch is reached only by a value outside the enumeration.
 * `setsModeOnFocus` is derived from `modeOnFocus`, so a change to a profile's focus mode carries
 * over to it. Streaming a context goes through `description`, which keeps the typed text out of
 * the output.
 */
#include "YoruneDomain/Input/InputMode.h"

#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

// Two absent texts are equal, but an absent text differs from an empty one. Once presence matches,
// `!a` means that both are absent, so both dereferences are valid.
bool sameText(const std::optional<std::string>& a, const std::optional<std::string>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || text::canonicallyEqual(*a, *b);
}

}  // namespace

bool typesLetters(InputStyle style) {
  switch (style) {
    case InputStyle::romaji:
    case InputStyle::kana:
      return false;
    case InputStyle::english:
    case InputStyle::englishAuto:
      return true;
  }
  return false;
}

ModeOnFocus modeOnFocus(AppProfile profile) {
  switch (profile) {
    case AppProfile::standard:
    case AppProfile::programming:
    case AppProfile::terminal:
    case AppProfile::direct:
      return ModeOnFocus::unchanged();
    case AppProfile::imeOff:
      return ModeOnFocus::fixed(InputMode::direct);
    case AppProfile::imeOn:
      return ModeOnFocus::fixed(InputMode::japanese);
    case AppProfile::remembersMode:
      return ModeOnFocus::remembered();
  }
  return ModeOnFocus::unchanged();
}

bool prefersHalfwidthSymbols(AppProfile profile) {
  switch (profile) {
    case AppProfile::programming:
    case AppProfile::terminal:
    case AppProfile::direct:
      return true;
    case AppProfile::standard:
    case AppProfile::imeOff:
    case AppProfile::imeOn:
    case AppProfile::remembersMode:
      return false;
  }
  return false;
}

bool setsModeOnFocus(AppProfile profile) {
  return modeOnFocus(profile).kind != ModeOnFocus::Kind::unchanged;
}

// Written out instead of defaulted because the two texts need canonical equivalence; a field added
// to the struct must be added here as well.
bool InputContext::operator==(const InputContext& other) const {
  return profile == other.profile && isSecure == other.isSecure &&
         sameText(precedingText, other.precedingText) &&
         sameText(applicationID, other.applicationID) &&
         canReplacePrecedingText == other.canReplacePrecedingText &&
         canOpenMenu == other.canOpenMenu &&
         canReadSelectionForRegistration == other.canReadSelectionForRegistration;
}

std::string description(const InputContext& context) {
  // An absent text and an empty one both print as 0, so the output does not tell them apart.
  const std::size_t length =
      context.precedingText ? text::characterCount(*context.precedingText) : 0;
  std::string result = "InputContext(profile: ";
  result += name(context.profile);
  result += ", isSecure: ";
  result += context.isSecure ? "true" : "false";
  result += ", precedingTextLength: ";
  result += std::to_string(length);
  result += ")";
  return result;
}

std::ostream& operator<<(std::ostream& out, InputMode mode) { return out << name(mode); }
std::ostream& operator<<(std::ostream& out, InputStyle style) { return out << name(style); }
std::ostream& operator<<(std::ostream& out, AppProfile profile) { return out << name(profile); }

std::ostream& operator<<(std::ostream& out, const ModeOnFocus& mode) {
  // Only `fixed` carries a meaningful mode, so the other kinds print their name alone.
  if (mode.kind == ModeOnFocus::Kind::fixed) return out << "fixed(" << name(mode.mode) << ")";
  return out << name(mode.kind);
}

std::ostream& operator<<(std::ostream& out, const InputContext& context) {
  return out << description(context);
}

}  // namespace yorune
