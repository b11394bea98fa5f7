#pragma once

// Follows the caret on a shell command line, so that the text typed after a known command name
// can pass through unconverted.

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_set>

#include "YoruneDomain/Support/Enumeration.h"

namespace yorune {

/// The shell command names after which typing passes through.
namespace CommandNames {

/// The 113 names, matched exactly (case-sensitive).
const std::unordered_set<std::string_view>& names();

/// True when `word` is one of the names.
bool contains(std::string_view word);

}  // namespace CommandNames

/// What the application has reported of one terminal line.
struct CommandLineState {
  /// Where on the line the caret is.
  struct Region {
    enum class Kind { quoted, lineStart, command, comment, text };

    Kind kind = Kind::lineStart;
    /// The payload of `quoted`: the character that opened the quotation; empty otherwise.
    std::string quote{};

    static Region quoted(std::string quote) { return {Kind::quoted, std::move(quote)}; }
    static Region lineStart() { return {Kind::lineStart, {}}; }
    static Region command() { return {Kind::command, {}}; }
    static Region comment() { return {Kind::comment, {}}; }
    static Region text() { return {Kind::text, {}}; }

    /// Same case and payload; the quote compares under canonical equivalence.
    bool operator==(const Region& other) const;
  };

  Region region = Region::lineStart();
  /// Characters on the line as far as the state knows.
  std::int64_t length = 0;
  /// The last character passed through.
  std::optional<std::string> lastPassed{};

  /// The characters that may stand at the start of a line before a command: " ", "(", "{", "\",
  /// "!", "$".
  static const std::array<std::string_view, 6>& commandPrefixes();

  /// At line start only: a known command name enters `command` (true), any other word `text`
  /// (false). Elsewhere returns false and changes nothing.
  bool didTypeFirstWord(std::string_view word);
  /// A character passed through to the line.
  void didPass(std::string_view character);
  /// A text committed to the line.
  void didCommitText(std::string_view text);
  /// One character deleted; at length 1 or less the line starts over.
  void didDeleteBackward();
  void didCompleteWithTab();
  /// Text of unknown length arrived (counted as one character).
  void didInsertUnknownText();
  /// The line can no longer be followed.
  void becomeUnknown();
  /// The line ended; the state starts over.
  void endLine();

  /// True while a known command's arguments are being typed.
  bool passesThrough() const { return region.kind == Region::Kind::command; }

  /// Field by field; texts compare under canonical equivalence.
  bool operator==(const CommandLineState& other) const;
};

constexpr std::array<std::string_view, 5> caseNames(CommandLineState::Region::Kind) {
  return {"quoted", "lineStart", "command", "comment", "text"};
}

/// "CommandLineState(region: command, length: 4)"; a quotation shows its quote character, as in
/// "quoted(\")", and nothing typed is written.
std::string description(const CommandLineState& state);
std::ostream& operator<<(std::ostream& out, const CommandLineState::Region& region);
std::ostream& operator<<(std::ostream& out, const CommandLineState& state);

}  // namespace yorune
