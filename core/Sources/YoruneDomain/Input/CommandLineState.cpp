/*
 * A small state machine for one terminal line, driven by the calls that report what reached it.
 * The line begins at `lineStart`; a known first word leads to `command`, where quotation marks and
 * `#` switch to `quoted` and `comment`, and other content leads to `text`. `comment` and `text`
 * last until the line starts over. For a command to be recognised, `didTypeFirstWord` must run
 * before the word's own characters are reported, since those would already move the region to
 * `text`.
 */
#include "YoruneDomain/Input/CommandLineState.h"

#include <sstream>

#include "YoruneDomain/Support/Enumeration.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

#include "YoruneDomain/Input/CommandNames.inc"

// Typing one of these keeps the region at `lineStart`, so in `(ls` the word after the bracket can
// still be recognised as the first word.
constexpr std::array<std::string_view, 6> kCommandPrefixes{" ", "(", "{", "\\", "!", "$"};

bool isCommandPrefix(std::string_view character) {
  for (const std::string_view prefix : kCommandPrefixes) {
    if (text::canonicallyEqual(character, prefix)) return true;
  }
  return false;
}

}  // namespace

const std::unordered_set<std::string_view>& CommandNames::names() {
  // Built once on first use. The set holds views, not copies, so it relies on the included table
  // living as long as the program.
  static const std::unordered_set<std::string_view> names(kCommandNames.begin(),
                                                          kCommandNames.end());
  return names;
}

bool CommandNames::contains(std::string_view word) { return names().contains(word); }

bool CommandLineState::Region::operator==(const Region& other) const {
  return kind == other.kind && text::canonicallyEqual(quote, other.quote);
}

const std::array<std::string_view, 6>& CommandLineState::commandPrefixes() {
  return kCommandPrefixes;
}

bool CommandLineState::didTypeFirstWord(std::string_view word) {
  if (region.kind != Region::Kind::lineStart) return false;
  if (CommandNames::contains(word)) {
    region = Region::command();
    // Acts as if a space had been passed, so a `#` arriving directly after the recognised word
    // opens a comment. The length isn't changed here.
    lastPassed.emplace(1, ' ');
    return true;
  }
  region = Region::text();
  return false;
}

// In `command`, the input `"it's" #x` goes to `quoted` at the first `"`, ignores the `'` because
// only the opening mark closes a quotation, returns to `command` at the second `"`, and enters
// `comment` at the `#` because a space precedes it. In `a#b` the `#` follows a letter, so the
// region stays `command`.
void CommandLineState::didPass(std::string_view character) {
  length += 1;
  switch (region.kind) {
    case Region::Kind::lineStart:
      if (text::canonicallyEqual(character, "#")) {
        region = Region::comment();
      } else if (!isCommandPrefix(character)) {
        region = Region::text();
      }
      break;
    case Region::Kind::command:
      if (text::canonicallyEqual(character, "\"") || text::canonicallyEqual(character, "'")) {
        region = Region::quoted(std::string(character));
      } else if (text::canonicallyEqual(character, "#") && lastPassed &&
                 text::canonicallyEqual(*lastPassed, " ")) {
        region = Region::comment();
      }
      break;
    case Region::Kind::quoted:
      if (text::canonicallyEqual(character, region.quote)) region = Region::command();
      break;
    case Region::Kind::comment:
    case Region::Kind::text:
      break;
  }
  // Must come after the switch, which needs the previous character to judge a `#`.
  lastPassed = std::string(character);
}

void CommandLineState::didCommitText(std::string_view committed) {
  const std::size_t count = text::characterCount(committed);
  length += static_cast<std::int64_t>(count);
  if (region.kind != Region::Kind::lineStart) return;
  // A lone prefix character leaves the line start open whether it was committed or passed through.
  if (count == 1 && isCommandPrefix(committed)) return;
  region = Region::text();
}

void CommandLineState::didDeleteBackward() {
  if (length <= 1) {
    *this = CommandLineState();
    return;
  }
  // The region is kept, as the state stores a length and one character rather than the line
  // itself.
  length -= 1;
}

// How much the completion inserted isn't known, so it counts as one character. On an empty line
// nothing changes and a command can still be recognised; after a prefix such as `(`, the first
// word may already have been filled in, so the region becomes `text`.
void CommandLineState::didCompleteWithTab() {
  if (region.kind != Region::Kind::lineStart) {
    length += 1;
  } else if (length > 0) {
    length += 1;
    region = Region::text();
  }
}

void CommandLineState::didInsertUnknownText() {
  length += 1;
  if (region.kind == Region::Kind::lineStart) region = Region::text();
}

void CommandLineState::becomeUnknown() {
  // An untouched line has nothing to lose track of, so its first word can still be recognised.
  if (region.kind == Region::Kind::lineStart && length == 0) return;
  region = Region::text();
}

void CommandLineState::endLine() { *this = CommandLineState(); }

bool CommandLineState::operator==(const CommandLineState& other) const {
  if (!(region == other.region) || length != other.length) return false;
  if (lastPassed.has_value() != other.lastPassed.has_value()) return false;
  return !lastPassed || text::canonicallyEqual(*lastPassed, *other.lastPassed);
}

std::ostream& operator<<(std::ostream& out, const CommandLineState::Region& region) {
  // The quote is one of the two quotation marks the state itself recognised, never typed text.
  if (region.kind == CommandLineState::Region::Kind::quoted) {
    return out << "quoted(" << region.quote << ")";
  }
  return out << name(region.kind);
}

std::string description(const CommandLineState& state) {
  std::ostringstream out;
  out << "CommandLineState(region: " << state.region << ", length: " << state.length << ")";
  return out.str();
}

std::ostream& operator<<(std::ostream& out, const CommandLineState& state) {
  return out << description(state);
}

}  // namespace yorune
