/*
 * Fixes how conversion candidates and their origins compare, derive their properties and print.
 * Candidate equality takes in each field changed here and compares texts by canonical equivalence.
 * Origin equality takes in the kind and the payload which that kind uses. Whether a candidate is
 * learnable follows from its origin and, when it is combined, from its learned parts. Printing
 * gives lengths and the origin in place of the text.
 */
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "YoruneDomain/Input/Candidate.h"
#include "YoruneDomain/Support/Enumeration.h"

#include "Support/CandidateFixtures.h"

namespace yorune {
namespace {

using test::candidate;
using test::word;

// Returns what operator<< writes, so that candidates, origins and words can share one way to
// compare their printed form.
std::string described(const auto& value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// Fills the optional and list fields too, so that clearing one of them makes a difference. Each
// call builds a new candidate, so a change made for one case does not reach the next.
Candidate full() {
  Candidate result = candidate("会議", 3, CandidateOrigin::engine(4), 1.5, {word("会議", 3)});
  result.trailingWord = Candidate::TrailingWord{3, 2};
  result.learnedParts = {candidate("会", 2)};
  result.isLearned = true;
  result.reading = "かいぎ";
  result.comment = "note";
  return result;
}

TEST(CandidateEquality, ComparesEveryField) {
  // Each entry alters one field of full(). If operator== left a field out, the altered candidate
  // would still equal full() and the test would fail at that index. A new field needs a value in
  // full() and an entry here.
  const std::function<void(Candidate&)> changes[] = {
      [](Candidate& c) { c.text = "会義"; },
      [](Candidate& c) { c.readingCount = 2; },
      [](Candidate& c) { c.origin = CandidateOrigin::engine(5); },
      [](Candidate& c) { c.score = 1.25; },
      [](Candidate& c) {
        // The first number stays 3 and the second goes from 2 to 1, so equality has to look inside
        // the trailing word and not just at its presence.
        c.trailingWord = Candidate::TrailingWord{3, 1};
      },
      [](Candidate& c) { c.trailingWord.reset(); },
      [](Candidate& c) { c.words[0].isCommonNoun = true; },
      [](Candidate& c) { c.learnedParts.clear(); },
      [](Candidate& c) { c.isLearned = false; },
      [](Candidate& c) { c.reading = "かいき"; },
      [](Candidate& c) { c.comment.reset(); },
  };
  EXPECT_EQ(full(), full());
  for (std::size_t i = 0; i < std::size(changes); ++i) {
    // The changes are functions and have no printable name, so the index tells which one failed.
    SCOPED_TRACE(i);
    Candidate changed = full();
    changes[i](changed);
    EXPECT_NE(changed, full());
  }
}

TEST(CandidateEquality, ComparesTextsUnderCanonicalEquivalence) {
  // が precomposed and as か with the combining voicing mark.
  Candidate decomposed =
      candidate("か\u3099", 1, CandidateOrigin::engine(0), 0.0, {word("か\u3099", 1)});
  // Text, word and reading each differ in code points, U+304B U+3099 against U+304C. A plain byte
  // comparison in any of the three would make the candidates unequal.
  decomposed.reading = "か\u3099";
  Candidate composed = candidate("が", 1, CandidateOrigin::engine(0), 0.0, {word("が", 1)});
  composed.reading = "が";
  EXPECT_EQ(decomposed, composed);
}

TEST(CandidateOriginTest, ComparesTheCaseAndItsPayload) {
  EXPECT_EQ(CandidateOrigin::engine(1), CandidateOrigin::engine(1));
  EXPECT_NE(CandidateOrigin::engine(1), CandidateOrigin::engine(2));
  EXPECT_NE(CandidateOrigin::variant(ScriptVariant::katakana),
            CandidateOrigin::variant(ScriptVariant::hiragana));
  // First the same id with another kind of command, then the same kind with another id: both parts
  // of the payload count.
  EXPECT_NE(CandidateOrigin::command("a", LauncherCommand::Kind::openURL),
            CandidateOrigin::command("a", LauncherCommand::Kind::openFile));
  EXPECT_NE(CandidateOrigin::command("a", LauncherCommand::Kind::openURL),
            CandidateOrigin::command("b", LauncherCommand::Kind::openURL));
  // A payload-free case equals itself whatever the unused fields hold.
  CandidateOrigin symbol = CandidateOrigin::symbol();
  symbol.engineID = 9;
  EXPECT_EQ(symbol, CandidateOrigin::symbol());
  EXPECT_NE(CandidateOrigin::symbol(), CandidateOrigin::emoji());
  EXPECT_NE(CandidateOrigin::engine(0), CandidateOrigin::correction());
}

TEST(CandidateOriginTest, CasesAndKindsStandInOrder) {
  const auto origins = allCases<CandidateOrigin::Kind>();
  // The size is asserted, not just expected, because the lines below index up to origins[11] and a
  // shorter list must stop the test first.
  ASSERT_EQ(origins.size(), 12u);
  EXPECT_EQ(name(origins[0]), "engine");
  EXPECT_EQ(name(origins[2]), "command");
  EXPECT_EQ(name(origins[11]), "association");
  const auto kinds = allCases<LauncherCommand::Kind>();
  ASSERT_EQ(kinds.size(), 4u);
  EXPECT_EQ(name(kinds[0]), "openApplication");
  EXPECT_EQ(name(kinds[1]), "openURL");
  EXPECT_EQ(name(kinds[3]), "runShortcut");
  EXPECT_EQ(parse<LauncherCommand::Kind>("openFile"), LauncherCommand::Kind::openFile);
  // Names are matched by case, so "openurl" does not find openURL.
  EXPECT_EQ(parse<LauncherCommand::Kind>("openurl"), std::nullopt);
}

TEST(CandidateDerived, LearnableAndCommandFields) {
  struct Case {
    Candidate candidate;
    bool isFromEngine;
    bool isLearnable;
  };
  // One part from the engine makes a combined candidate learnable wherever it stands; here it
  // comes second, after a symbol. The next candidate has a user dictionary part alone and is not
  // learnable.
  Candidate combinedOfEngine = candidate("今日は", 4, CandidateOrigin::combined());
  combinedOfEngine.learnedParts = {candidate("は", 1, CandidateOrigin::symbol()),
                                   candidate("今日", 3)};
  Candidate combinedOfOthers = candidate("今日は", 4, CandidateOrigin::combined());
  combinedOfOthers.learnedParts = {candidate("今日", 3, CandidateOrigin::userDictionary())};
  // Learnable is wider than from the engine: an emoji is learnable without coming from it, and so
  // is a combined candidate with an engine part. A correction is neither. None of these carries a
  // command, so the command fields must be empty in each row.
  const Case cases[] = {
      {candidate("a", 1, CandidateOrigin::engine(3)), true, true},
      {candidate("a", 1, CandidateOrigin::emoji()), false, true},
      {combinedOfEngine, false, true},
      {combinedOfOthers, false, false},
      {candidate("a", 1, CandidateOrigin::correction()), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.candidate);
    EXPECT_EQ(c.candidate.isFromEngine(), c.isFromEngine);
    EXPECT_EQ(c.candidate.isLearnable(), c.isLearnable);
    EXPECT_EQ(c.candidate.commandID(), std::nullopt);
    EXPECT_EQ(c.candidate.commandKind(), std::nullopt);
  }
  // The id and kind are read back from the payload of the origin. The displayed text holds neither
  // of them.
  const Candidate command =
      candidate("▶ Mail", 4, CandidateOrigin::command("ID-1", LauncherCommand::Kind::openURL));
  EXPECT_EQ(command.commandID(), "ID-1");
  EXPECT_EQ(command.commandKind(), LauncherCommand::Kind::openURL);
  EXPECT_FALSE(command.isLearnable());
}

TEST(CandidateDescription, PrintsLengthsAndTheOriginNeverTheText) {
  // Length counts characters, not bytes: 会議 gives 2, although it takes 6 bytes in UTF-8. The
  // strings are compared whole, so any text or reading added to the output would fail here.
  EXPECT_EQ(described(candidate("会議", 3, CandidateOrigin::engine(7))),
            "Candidate(length: 2, readingCount: 3, origin: engine(id: 7))");
  EXPECT_EQ(described(candidate("カイギ", 3, CandidateOrigin::variant(ScriptVariant::katakana))),
            "Candidate(length: 3, readingCount: 3, origin: variant(katakana))");
  EXPECT_EQ(described(CandidateOrigin::command("X", LauncherCommand::Kind::runShortcut)),
            "command(id: \"X\", kind: runShortcut)");
  EXPECT_EQ(described(CandidateOrigin::combined()), "combined");
  EXPECT_EQ(described(word("会議", 3)), "Word(length: 2, readingCount: 3)");
}

}  // namespace
}  // namespace yorune
