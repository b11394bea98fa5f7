/*
 * Follows a command line as it is typed and checks in which region the typing stands. A line
 * begins at lineStart, and its first word or characters turn it into a command, a comment or text.
 * Within a command, quotes and # open regions where passesThrough() is false. The length counts
 * what was entered after the first word was taken, and deleting back to 0 starts the line afresh.
 * The two helpers below bring a state to a given point, and the tests then compare region, length
 * and last passed character.
 */
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "YoruneDomain/Input/CommandLineState.h"

namespace yorune {
namespace {

using Region = CommandLineState::Region;

// Takes the state by value, so the caller's state stays as it was and can be continued in several
// ways. It passes one byte at a time, so the characters must be ASCII; a longer UTF-8 character
// would arrive in pieces.
CommandLineState passed(CommandLineState state, std::string_view characters) {
  for (const char c : characters) state.didPass(std::string(1, c));
  return state;
}

// Gives a state just after a first word that was taken as a command. A word that is not a command
// is reported as a failure, but the state is still returned.
CommandLineState afterCommand(std::string_view word) {
  CommandLineState state;
  EXPECT_TRUE(state.didTypeFirstWord(word));
  return state;
}

TEST(CommandNamesTests, HoldTheShellCommands) {
  EXPECT_EQ(CommandNames::names().size(), 113u);
  for (const char* name : {"ls", "git", "python3", "pbpaste", "claude", "xcodegen", "["}) {
    SCOPED_TRACE(name);
    // "[" is the one row expected to be absent, so the comparison with "[" supplies false for it
    // and true for the others.
    EXPECT_EQ(CommandNames::contains(name), std::string_view(name) != "[");
  }
  // Names match by exact case, and an empty word is no command.
  EXPECT_FALSE(CommandNames::contains("Git"));
  EXPECT_FALSE(CommandNames::contains("LS"));
  EXPECT_FALSE(CommandNames::contains(""));
  EXPECT_EQ(CommandLineState::commandPrefixes().size(), 6u);
}

TEST(CommandLineStateTests, StartsAtLineStart) {
  const CommandLineState state;
  EXPECT_EQ(state.region, Region::lineStart());
  EXPECT_EQ(state.length, 0);
  EXPECT_EQ(state.lastPassed, std::nullopt);
  EXPECT_FALSE(state.passesThrough());
}

TEST(CommandLineStateTests, FirstWordDecidesTheLine) {
  CommandLineState state = afterCommand("git");
  EXPECT_EQ(state.region, Region::command());
  EXPECT_TRUE(state.passesThrough());
  // The space that ends the word is noted as passed but not counted in the length. Without it a #
  // typed next would not follow a space and could not start a comment.
  EXPECT_EQ(state.lastPassed, " ");
  EXPECT_EQ(state.length, 0);
  // Only at line start.
  EXPECT_FALSE(state.didTypeFirstWord("ls"));
  EXPECT_EQ(state.region, Region::command());

  CommandLineState other;
  EXPECT_FALSE(other.didTypeFirstWord("hello"));
  EXPECT_EQ(other.region, Region::text());
  // The first word has settled the line as text, so a command name after it changes nothing.
  EXPECT_FALSE(other.didTypeFirstWord("git"));
  EXPECT_EQ(other.region, Region::text());
}

TEST(CommandLineStateTests, HashAfterASpaceStartsAComment) {
  EXPECT_EQ(passed(afterCommand("git"), " #").region, Region::comment());
  EXPECT_EQ(passed(afterCommand("git"), "#").region, Region::comment());  // after the word's space
  // The # follows a letter and belongs to the word, so the line stays a command.
  EXPECT_EQ(passed(afterCommand("git"), " a#").region, Region::command());
  const CommandLineState comment = passed(afterCommand("git"), " #");
  EXPECT_FALSE(comment.passesThrough());
  // A quote inside a comment opens nothing.
  EXPECT_EQ(passed(comment, "\"").region, Region::comment());
}

TEST(CommandLineStateTests, QuotationsOpenAndCloseWithTheSameQuote) {
  CommandLineState state = passed(afterCommand("echo"), " \"");
  EXPECT_EQ(state.region, Region::quoted("\""));
  EXPECT_FALSE(state.passesThrough());
  // Inside double quotes neither a # after a space nor a single quote changes the region; it takes
  // the same quote to close it.
  state = passed(state, " #'");
  EXPECT_EQ(state.region, Region::quoted("\""));
  state = passed(state, "\"");
  EXPECT_EQ(state.region, Region::command());
  state = passed(state, "'a\"");
  EXPECT_EQ(state.region, Region::quoted("'"));
  state = passed(state, "'");
  EXPECT_EQ(state.region, Region::command());
  // Both quotations count in full: 2 + 3 + 1 + 3 + 1 characters were passed.
  EXPECT_EQ(state.length, 10);
  EXPECT_EQ(state.lastPassed, "'");
}

TEST(CommandLineStateTests, PassingAtLineStart) {
  struct Case {
    const char* characters;
    Region expected;
  };
  // Spaces and prefixes such as $ or ( leave the line at its start, also one after another, so a
  // command can still follow them. A # starts a comment here even with no space before it. A quote
  // opens no quotation at line start and makes the line text, as a letter does, even after a
  // prefix.
  const Case cases[] = {
      {"#", Region::comment()},   {" ", Region::lineStart()},  {"(", Region::lineStart()},
      {"{", Region::lineStart()}, {"\\", Region::lineStart()}, {"!", Region::lineStart()},
      {"$", Region::lineStart()}, {"$(", Region::lineStart()}, {"a", Region::text()},
      {"$a", Region::text()},     {" #", Region::comment()},   {"\"", Region::text()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.characters);
    const CommandLineState state = passed({}, c.characters);
    EXPECT_EQ(state.region, c.expected);
    // The rows are ASCII, so the size in bytes equals the number of characters.
    EXPECT_EQ(state.length, static_cast<std::int64_t>(std::string_view(c.characters).size()));
  }
}

TEST(CommandLineStateTests, CommittedText) {
  CommandLineState state;
  state.didCommitText("$");
  EXPECT_EQ(state.region, Region::lineStart());
  EXPECT_EQ(state.length, 1);
  // The prefix alone kept the line at its start, but the x after it makes it text. The lengths add
  // up: 1 + 2 = 3.
  state.didCommitText("$x");
  EXPECT_EQ(state.region, Region::text());
  EXPECT_EQ(state.length, 3);

  CommandLineState kana;
  // Two code points and five bytes, but a length of 1. The length has to count whole characters
  // because didDeleteBackward() takes off one per call.
  kana.didCommitText("が\u0301");  // one character
  EXPECT_EQ(kana.region, Region::text());
  EXPECT_EQ(kana.length, 1);

  CommandLineState command = afterCommand("ls");
  // Committed Japanese text does not end a command; it just adds to the length.
  command.didCommitText("日本語");
  EXPECT_EQ(command.region, Region::command());
  EXPECT_EQ(command.length, 3);
}

TEST(CommandLineStateTests, DeletingBackwardToTheStartResets) {
  CommandLineState state = passed(afterCommand("git"), " \"");
  // Deleting lowers the length without working out the region again, so the state stays quoted.
  state.didDeleteBackward();
  EXPECT_EQ(state.length, 1);
  EXPECT_EQ(state.region, Region::quoted("\""));
  // At length 0 the state equals a new one, so the command and the last passed character are
  // forgotten too. One more deletion leaves it there and does not take the length below 0.
  state.didDeleteBackward();
  EXPECT_EQ(state, CommandLineState());
  EXPECT_EQ(state.lastPassed, std::nullopt);
  state.didDeleteBackward();
  EXPECT_EQ(state, CommandLineState());
}

TEST(CommandLineStateTests, TabCompletionUnknownTextAndEndOfLine) {
  CommandLineState empty;
  // Nothing has been entered yet, so neither a Tab nor becomeUnknown() has anything to act on.
  empty.didCompleteWithTab();
  EXPECT_EQ(empty, CommandLineState());
  empty.becomeUnknown();
  EXPECT_EQ(empty, CommandLineState());

  CommandLineState started = passed({}, " ");
  // A completion inserts text the state cannot see. It counts as 1, giving 1 + 1 = 2, and the
  // first word can no longer be judged, so the line becomes text.
  started.didCompleteWithTab();
  EXPECT_EQ(started.region, Region::text());
  EXPECT_EQ(started.length, 2);

  CommandLineState command = afterCommand("git");
  command.didCompleteWithTab();
  EXPECT_EQ(command.region, Region::command());
  EXPECT_EQ(command.length, 1);
  command.didInsertUnknownText();
  EXPECT_EQ(command.region, Region::command());
  EXPECT_EQ(command.length, 2);
  // Completions and unknown insertions keep a command a command, but becomeUnknown() gives up even
  // that.
  command.becomeUnknown();
  EXPECT_EQ(command.region, Region::text());

  CommandLineState unknown;
  // Unlike a Tab, an unknown insertion counts on an empty line as well.
  unknown.didInsertUnknownText();
  EXPECT_EQ(unknown.region, Region::text());
  EXPECT_EQ(unknown.length, 1);

  CommandLineState prefixed = passed({}, "$");
  // The region is still lineStart after $, but the length is 1, so this is not the untouched line
  // that becomeUnknown() leaves alone above.
  prefixed.becomeUnknown();
  EXPECT_EQ(prefixed.region, Region::text());

  command.endLine();
  EXPECT_EQ(command, CommandLineState());
}

TEST(CommandLineStateTests, DescriptionShowsTheRegionAndLength) {
  EXPECT_EQ(description(CommandLineState()), "CommandLineState(region: lineStart, length: 0)");
  EXPECT_EQ(description(passed(afterCommand("git"), " '")),
            "CommandLineState(region: quoted('), length: 2)");
  std::ostringstream out;
  // The 7 passed characters show up as a length and not as text.
  out << passed(afterCommand("git"), " secret");
  EXPECT_EQ(out.str(), "CommandLineState(region: command, length: 7)");
}

}  // namespace
}  // namespace yorune
