/*
 * Checks how SymbolTable turns typed symbols into Japanese text and which inserted marks commit a
 * composition. One sweep works out the expected text from the style functions and KanaWidth, so a
 * disagreement between the table and those definitions shows up; the later tests compare with
 * literal rows, which also catch a mistake shared by both sides. Each test builds its own Settings
 * and hands it to the calls, so the tests share no state and can run in any order. The separator,
 * hyphen and sign calls return an optional, and nullopt means that the surrounding text or the
 * settings give no special form.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "YoruneDomain/Input/InputMode.h"
#include "YoruneDomain/Script/KanaWidth.h"
#include "YoruneDomain/Settings/Settings.h"
#include "YoruneDomain/Settings/SymbolTable.h"
#include "YoruneDomain/Settings/TextStyle.h"
#include "YoruneDomain/Support/ASCII.h"
#include "YoruneDomain/Support/Enumeration.h"

namespace yorune {
namespace {

using std::nullopt;
using Text = std::optional<std::string>;

// Every printable ASCII symbol under every profile and punctuation style (brackets and slash in
// both styles), against the rule spelled out from the outputs' own definitions: the standard
// profiles give the fullwidth form, save for the three marks with a Japanese form and the two
// symbols left alone.
TEST(SymbolTableTests, EverySymbolUnderEveryProfileAndStyle) {
  // Negative means that no profile with fullwidth symbols has been counted yet. The first such
  // profile sets the value and later ones must match it; if none were reached, the final
  // comparison would fail on -1.
  int changedByTable = -1;
  for (const PunctuationStyle punctuation : allCases<PunctuationStyle>()) {
    // One flag drives brackets and slash together, so this sweep pairs corner with nakaguro and
    // square with slash. The mixed pairs appear among the rows of TypedCharacters.
    for (const bool square : {false, true}) {
      Settings settings;
      settings.punctuation = punctuation;
      settings.brackets = square ? BracketStyle::square : BracketStyle::corner;
      settings.slash = square ? SlashStyle::slash : SlashStyle::nakaguro;
      for (const AppProfile profile : allCases<AppProfile>()) {
        int changed = 0;
        // The range ends at '~' (0x7E), since 0x7F is a control character. Of its 94 characters 62
        // are letters or digits and are skipped, which leaves 32 symbols.
        for (char c = 0x21; c < 0x7F; ++c) {
          if (ascii::isAlphanumeric(c)) continue;
          const std::string typed(1, c);
          SCOPED_TRACE(typed + " " + std::string(name(profile)) + " " +
                       std::string(name(punctuation)) + (square ? " square" : " corner"));
          std::string expected = typed;
          bool fromTable = false;
          // Comma and period must be tested before the profile, because they follow the
          // punctuation style even where the profile prefers halfwidth symbols. Placed after that
          // test, a terminal profile would be expected to keep a plain comma.
          if (c == ',') {
            expected = comma(punctuation);
          } else if (c == '.') {
            expected = period(punctuation);
          } else if (prefersHalfwidthSymbols(profile)) {
            expected = typed;
          } else if (c == '[') {
            expected = open(settings.brackets);
          } else if (c == ']') {
            expected = close(settings.brackets);
          } else if (c == '/') {
            expected = slashText(settings.slash);
          } else if (c != '-' && c != '\\') {
            // Hyphen and backslash match no branch, so their expected text stays as typed and they
            // are not counted.
            fromTable = true;
            expected = c == '~'    ? "\u301C"
                       : c == '\'' ? "\u2019"
                       : c == '"'  ? "\u201D"
                                   : KanaWidth::fullwidthASCII(typed);
          }
          EXPECT_EQ(SymbolTable::text(typed, profile, settings), expected);
          if (fromTable) ++changed;
        }
        if (!prefersHalfwidthSymbols(profile)) {
          if (changedByTable < 0) changedByTable = changed;
          EXPECT_EQ(changed, changedByTable);
        }
      }
    }
  }
  // The 32 symbols less comma, period, two brackets, slash, hyphen and backslash leave 25. A
  // symbol moved into or out of the special branches above changes this number.
  EXPECT_EQ(changedByTable, 25);
}

TEST(SymbolTableTests, TypedCharacters) {
  struct Case {
    std::string typed;
    AppProfile profile;
    PunctuationStyle punctuation;
    BracketStyle brackets;
    SlashStyle slash;
    std::string expected;
  };
  const auto standard = AppProfile::standard;
  const auto touten = PunctuationStyle::toutenKuten;
  const auto corner = BracketStyle::corner;
  const auto nakaguro = SlashStyle::nakaguro;
  // The commaKuten rows show that the two marks are chosen separately: a fullwidth comma goes with
  // an ideographic full stop, in the programming profile too. The last three rows pass through
  // unchanged: a mark that is already Japanese, a text of two characters and the empty string.
  const Case cases[] = {
      {",", standard, PunctuationStyle::commaKuten, corner, nakaguro, "\uFF0C"},
      {".", standard, PunctuationStyle::commaKuten, corner, nakaguro, "\u3002"},
      {",", AppProfile::programming, PunctuationStyle::commaKuten, corner, nakaguro, "\uFF0C"},
      {".", AppProfile::programming, PunctuationStyle::commaKuten, corner, nakaguro, "\u3002"},
      {"[", AppProfile::terminal, touten, corner, nakaguro, "["},
      {"!", AppProfile::terminal, touten, corner, nakaguro, "!"},
      {",", AppProfile::terminal, touten, corner, nakaguro, "\u3001"},
      {"[", AppProfile::imeOn, touten, BracketStyle::square, nakaguro, "\uFF3B"},
      {"/", AppProfile::imeOn, touten, BracketStyle::square, nakaguro, "\u30FB"},
      {"/", AppProfile::remembersMode, touten, corner, SlashStyle::slash, "\uFF0F"},
      {"]", AppProfile::imeOff, touten, corner, nakaguro, "\u300D"},
      {"@", standard, touten, corner, nakaguro, "\uFF20"},
      // The Greek question mark is canonically a semicolon.
      {"\u037E", standard, touten, corner, nakaguro, "\uFF1B"},
      {"\u037E", AppProfile::direct, touten, corner, nakaguro, "\u037E"},
      {"\u3001", standard, touten, corner, nakaguro, "\u3001"},
      {"ab", standard, touten, corner, nakaguro, "ab"},
      {"", standard, touten, corner, nakaguro, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed + " " + std::string(name(c.profile)));
    Settings settings;
    settings.punctuation = c.punctuation;
    settings.brackets = c.brackets;
    settings.slash = c.slash;
    EXPECT_EQ(SymbolTable::text(c.typed, c.profile, settings), c.expected);
  }
  // Under default settings these come back as typed in each profile. A hyphen gets its fullwidth
  // form from hyphen() or sign(), which look at the neighbouring text.
  for (const AppProfile profile : allCases<AppProfile>()) {
    for (const std::string typed : {"-", "\\", "a", "Z", "5"}) {
      SCOPED_TRACE(typed + " " + std::string(name(profile)));
      EXPECT_EQ(SymbolTable::text(typed, profile, Settings()), typed);
    }
  }
}

TEST(SymbolTableTests, PunctuationAndCommits) {
  Settings settings;
  EXPECT_TRUE(SymbolTable::isPunctuation("\u3001", settings));
  EXPECT_TRUE(SymbolTable::isPunctuation("\u3002", settings));
  EXPECT_FALSE(SymbolTable::isPunctuation("\uFF0C", settings));
  EXPECT_FALSE(SymbolTable::isPunctuation("\uFF0E", settings));
  EXPECT_FALSE(SymbolTable::isPunctuation(",", settings));
  // The answer follows the style in force: U+3002 counted as punctuation under the default style
  // and stops counting once the style is commaPeriod.
  settings.punctuation = PunctuationStyle::commaPeriod;
  EXPECT_TRUE(SymbolTable::isPunctuation("\uFF0C", settings));
  EXPECT_FALSE(SymbolTable::isPunctuation("\u3002", settings));

  struct Case {
    std::string inserted;
    PunctuationStyle punctuation;
    bool punctuationCommits;
    bool questionExclamationCommits;
    bool commits;
  };
  const auto touten = PunctuationStyle::toutenKuten;
  // The two switches work separately: punctuationCommits does not make an exclamation mark commit,
  // and questionExclamationCommits does not make U+3002 commit. Question and exclamation marks
  // count in both widths. U+3002 under commaPeriod commits nothing even with both switches on,
  // because it is not a mark of that style.
  const Case cases[] = {
      {"\uFF01", touten, false, false, false},
      {"\uFF01", touten, true, false, false},
      {"\uFF01", touten, false, true, true},
      {"\uFF1F", touten, false, true, true},
      {"?", touten, false, true, true},
      {"!", touten, false, true, true},
      {"\u3002", touten, false, true, false},
      {"\u3002", touten, true, false, true},
      {"\u3001", touten, true, false, true},
      {"\u3002", PunctuationStyle::commaPeriod, true, true, false},
      {"\uFF0E", PunctuationStyle::commaPeriod, true, false, true},
      {"a", touten, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inserted);
    Settings commits;
    commits.punctuation = c.punctuation;
    commits.punctuationCommits = c.punctuationCommits;
    commits.questionExclamationCommits = c.questionExclamationCommits;
    EXPECT_EQ(SymbolTable::commitsComposition(c.inserted, commits), c.commits);
  }
}

TEST(SymbolTableTests, SeparatorsHyphensAndSigns) {
  // The tests rely on default Settings having both switches on; a changed default would break the
  // expectations for `on`.
  const Settings on;
  Settings off;
  off.numberSeparators = false;
  off.alphanumericHyphen = false;

  struct Separator {
    std::string mark;
    std::optional<std::string> preceding;
    Text expected;
  };
  // The mark takes the width of the digit before it: "." after "3" stays ASCII, and after U+FF13
  // it becomes U+FF0E. The preceding text must be a single digit, so "12" gives nullopt just as a
  // letter, an empty text or no text does.
  const Separator separators[] = {
      {".", "3", "."},
      {",", "3", ","},
      {".", "\uFF13", "\uFF0E"},
      {",", "\uFF10", "\uFF0C"},
      {".", "a", nullopt},
      {".", "12", nullopt},
      {".", "\uFF11\uFF12", nullopt},
      {".", nullopt, nullopt},
      {".", "", nullopt},
      {"-", "3", nullopt},
      {"\u3002", "3", nullopt},
  };
  for (const Separator& c : separators) {
    SCOPED_TRACE(c.mark + " after " + c.preceding.value_or("(none)"));
    // The view points into the string held by the table row, which outlives both calls. The
    // conversion keeps "no preceding text" apart from an empty one.
    const std::optional<std::string_view> preceding =
        c.preceding ? std::optional<std::string_view>(*c.preceding) : nullopt;
    EXPECT_EQ(SymbolTable::numberSeparator(c.mark, preceding, on), c.expected);
    EXPECT_EQ(SymbolTable::numberSeparator(c.mark, preceding, off), nullopt);
  }

  struct Hyphen {
    std::optional<std::string> preceding;
    Text expected;
  };
  // Letters and digits of either width are accepted, again as one character. U+FF20 and U+FF3B lie
  // just outside the fullwidth capitals, so they guard the ends of that range. The accented e is
  // refused both as one code point and as a letter with a combining mark.
  const Hyphen hyphens[] = {
      {"\uFF22", "\uFF0D"}, {"\uFF42", "\uFF0D"}, {"\uFF15", "\uFF0D"}, {"b", "-"},
      {"Z", "-"},           {"7", "-"},           {"\u3042", nullopt},  {"ab", nullopt},
      {"-", nullopt},       {"", nullopt},        {nullopt, nullopt},   {"\uFF20", nullopt},
      {"\uFF3B", nullopt},  {"\u00E9", nullopt},  {"e\u0301", nullopt},
  };
  for (const Hyphen& c : hyphens) {
    SCOPED_TRACE(c.preceding.value_or("(none)"));
    const std::optional<std::string_view> preceding =
        c.preceding ? std::optional<std::string_view>(*c.preceding) : nullopt;
    EXPECT_EQ(SymbolTable::hyphen(preceding, on), c.expected);
    EXPECT_EQ(SymbolTable::hyphen(preceding, off), nullopt);
  }

  struct Sign {
    std::string following;
    Text expected;
  };
  // A sign looks at the text that follows and accepts a single digit only; a letter, which
  // hyphen() would accept before it, gives nullopt here.
  const Sign signs[] = {
      {"\uFF15", "\uFF0D"}, {"5", "-"},    {"x", nullopt},
      {"55", nullopt},      {"", nullopt}, {"\uFF38", nullopt},
  };
  for (const Sign& c : signs) {
    SCOPED_TRACE(c.following);
    EXPECT_EQ(SymbolTable::sign(c.following, on), c.expected);
    EXPECT_EQ(SymbolTable::sign(c.following, off), nullopt);
  }
}

}  // namespace
}  // namespace yorune
