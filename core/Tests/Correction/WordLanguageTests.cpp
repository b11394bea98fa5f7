/*
 * Checks how a typed word is judged to be English or Japanese. The text before the cursor is first
 * reduced to a context, and the judge weighs that with evidence about the word: its keys, whether
 * it is an English word, its reading, a plausibility score and an offensive flag. The user's word
 * lists and rules decide before any evidence does, and the mode settles what is left. The settings
 * that hold those lists are cleaned by clamping, which decoding also does, so stored words end up
 * in lower case and without duplicates.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Correction/WordLanguage.h"
#include "YoruneDomain/Correction/WordLanguageJudge.h"
#include "YoruneDomain/Support/Text.h"

#include "Support/DecodingAssertions.h"

namespace yorune {
namespace {

using Context = WordLanguageContext;
using Language = WordLanguage;
using Mode = WordLanguageJudge::Mode;

TEST(WordLanguageContextTest, ClassifiesThePrecedingText) {
  struct Case {
    std::optional<std::string_view> text;
    Context expected;
  };
  // A Latin word gives afterEnglish once a space follows it; "Hello" with nothing after it gives
  // afterJapanese. Spaces, the ideographic one included, are skipped to find the last character,
  // but a line break or a full stop leads to sentenceStart. The last letter of "café " is not
  // ASCII, and that gives sentenceStart as well.
  const Case cases[] = {
      {std::nullopt, Context::sentenceStart}, {"", Context::sentenceStart},
      {" \t\u3000 ", Context::sentenceStart}, {"今日は", Context::afterJapanese},
      {"今日は　", Context::afterJapanese},   {"Hello", Context::afterJapanese},
      {"Hello ", Context::afterEnglish},      {"3 ", Context::afterEnglish},
      {"Hello.", Context::sentenceStart},     {"Hello\n", Context::sentenceStart},
      {"café ", Context::sentenceStart},      {"ｶ", Context::afterJapanese},
      {"ー", Context::afterJapanese},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? std::string(*c.text) : "(none)");
    EXPECT_EQ(wordLanguageContext(c.text), c.expected);
  }
}

TEST(WordLanguageJudgeTest, TellsJapaneseCharacters) {
  // Several rows sit at the ends of Unicode ranges. The half-width ﾝ counts, while the half-width
  // voicing mark ﾞ, the very next code point, does not.
  const std::pair<const char*, bool> cases[] = {
      {"ぁ", true}, {"ヿ", true}, {"一", true}, {"鿿", true}, {"㐀", true}, {"ｦ", true},
      {"ﾝ", true},  {"ﾞ", false}, {"a", false}, {"。", false}, {"ゟ", true}, {"が", true},
  };
  for (const auto& [character, expected] : cases) {
    SCOPED_TRACE(character);
    EXPECT_EQ(WordLanguageJudge::isJapanese(character), expected);
  }
  // Any scalar counts: a Latin letter with a kana voicing mark attached.
  EXPECT_TRUE(WordLanguageJudge::isJapanese("a\u309B"));
}

TEST(WordLanguageSettingsTest, TestsWordsForOneToThirtyTwoASCIILetters) {
  EXPECT_FALSE(WordLanguageSettings::isValidWord(""));
  EXPECT_TRUE(WordLanguageSettings::isValidWord(std::string(32, 'a')));
  EXPECT_FALSE(WordLanguageSettings::isValidWord(std::string(33, 'a')));
  EXPECT_TRUE(WordLanguageSettings::isValidWord("Tokyo"));
  // Digits, spaces, hyphens, accents and a trailing line break each make a word invalid.
  for (const char* word : {"b2b", "new york", "e-mail", "café", "ab\r\n"}) {
    SCOPED_TRACE(word);
    EXPECT_FALSE(WordLanguageSettings::isValidWord(word));
  }
  // A rule is no more valid than its word, even with a proper context and language.
  EXPECT_FALSE((WordLanguageRule{"b2b", Context::sentenceStart, Language::english}.isValid()));
}

TEST(WordLanguageSettingsTest, ClampsWordsAndKeepsTheLastRuleOfEachWordAndContext) {
  WordLanguageSettings settings;
  settings.englishWords = {"Apple", "apple", "b2b", "pear"};
  // The rule for "A" after English replaces the one for "a", since case is folded, and it keeps
  // the later position, behind "b". The same word after Japanese is a separate rule and stays.
  // "x1" is dropped for its digit.
  settings.rules = {{"a", Context::afterEnglish, Language::english},
                    {"b", Context::sentenceStart, Language::japanese},
                    {"A", Context::afterEnglish, Language::japanese},
                    {"a", Context::afterJapanese, Language::english},
                    {"x1", Context::afterJapanese, Language::english}};
  settings.clampToValidRanges();
  EXPECT_EQ(settings.englishWords, (std::vector<std::string>{"apple", "pear"}));
  EXPECT_EQ(settings.rules,
            (std::vector<WordLanguageRule>{{"b", Context::sentenceStart, Language::japanese},
                                           {"a", Context::afterEnglish, Language::japanese},
                                           {"a", Context::afterJapanese, Language::english}}));

  WordLanguageSettings many;
  for (int i = 0; i < 2500; ++i) {
    std::string word;
    // Writes i in base 26 with the lowest digit first, so 27 becomes "bb" and each i gets a
    // different word. The test for an empty word makes 0 give "a" instead of nothing. The words
    // are valid and distinct, which leaves the limit of 2000 as the one reason for dropping any.
    for (int n = i; word.empty() || n > 0; n /= 26) word += static_cast<char>('a' + n % 26);
    many.japaneseWords.push_back("w" + word);
    many.rules.push_back({"w" + word, Context::sentenceStart, Language::english});
  }
  // Copied before clamping, because the call changes the list in place.
  const std::vector<std::string> first(many.japaneseWords.begin(),
                                       many.japaneseWords.begin() + 2000);
  many.clampToValidRanges();
  EXPECT_EQ(many.japaneseWords, first);
  EXPECT_EQ(many.rules.size(), 2000u);
  // Over the limit the earliest rules survive, unlike duplicates, where the latest one does.
  EXPECT_EQ(many.rules.back().word, first.back());
}

TEST(WordLanguageSettingsTest, RemovesAddedWordsFromTheOtherList) {
  WordLanguageSettings settings;
  settings.englishWords = {"kore", "sore", "are"};
  settings.japaneseWords = {"apple", "kore"};
  const std::vector<std::string> added{"KORE", "are"};
  // The language names the list the words were added to, so the removal happens in the English
  // list. Case is ignored, and the Japanese list keeps its own "kore". The call adds nothing
  // itself.
  settings.removeFromOtherList(added, Language::japanese);
  EXPECT_EQ(settings.englishWords, std::vector<std::string>{"sore"});
  EXPECT_EQ(settings.japaneseWords, (std::vector<std::string>{"apple", "kore"}));
  const std::vector<std::string> english{"Apple"};
  settings.removeFromOtherList(english, Language::english);
  EXPECT_EQ(settings.japaneseWords, std::vector<std::string>{"kore"});
}

TEST(WordLanguageSettingsTest, DecodesEachMemberOnItsOwnAndClamps) {
  const auto decoded = [](std::string_view json) {
    return WordLanguageSettings::decode(JSONValue::parse(json));
  };
  // Damage is contained to differing degrees. In the rules a bad element is skipped and the good
  // one kept, but in a word list one bad element, here the 1, empties the whole list. A flag of
  // the wrong type, like the 0, falls back to its default of true.
  const WordLanguageSettings settings = decoded(
      R"({"rules": [{"word": "Kore", "context": "afterEnglish", "language": "english"}, 7,
                    {"word": "x"}, {"word": "y", "context": "later", "language": "english"}],
          "englishWords": ["ok", 1], "japaneseWords": ["Sushi", "sushi"], "avoidsOffensive": 0})");
  EXPECT_EQ(settings.rules,
            (std::vector<WordLanguageRule>{{"kore", Context::afterEnglish, Language::english}}));
  EXPECT_TRUE(settings.englishWords.empty());
  EXPECT_EQ(settings.japaneseWords, std::vector<std::string>{"sushi"});
  EXPECT_TRUE(settings.usesContext);
  EXPECT_TRUE(settings.avoidsOffensive);
  EXPECT_FALSE(decoded(R"({"usesContext": false})").usesContext);
  // A member of the wrong type counts as absent, so the result equals default settings.
  EXPECT_EQ(decoded(R"({"rules": "none"})"), WordLanguageSettings());
  // The tolerance ends at the top level: a value that is not an object fails.
  EXPECT_TRUE(test::failsDecoding([&] { return decoded("[]"); },
                                  "Expected to decode Dictionary<String, Any> but found array(0) "
                                  "instead."));
  // Decoded alone, a rule with an unknown context fails; inside the settings the same failure just
  // drops that rule.
  EXPECT_TRUE(test::failsDecoding(
      [] {
        return WordLanguageRule::decode(
            JSONValue::parse(R"({"word": "a", "context": "later", "language": "english"})"));
      },
      "Cannot initialize WordLanguageContext from invalid String value."));
}

TEST(WordLanguageSettingsTest, EncodesEveryMemberAndDescribesCountsOnly) {
  WordLanguageSettings settings;
  settings.englishWords = {"ok"};
  settings.rules = {{"kore", Context::afterJapanese, Language::japanese}};
  settings.usesContext = false;
  // The members are written in alphabetical order, so equal settings give the same text.
  EXPECT_EQ(settings.encode().compactText(),
            R"({"avoidsOffensive":true,"englishWords":["ok"],"japaneseWords":[],)"
            R"("rules":[{"context":"afterJapanese","language":"japanese","word":"kore"}],)"
            R"("usesContext":false})");
  EXPECT_EQ(WordLanguageSettings::decode(settings.encode()), settings);
  // The description shows how many words there are but never the words, so user data stays out of
  // wherever it is printed.
  EXPECT_EQ(description(settings),
            "WordLanguageSettings(englishWords: 1, japaneseWords: 0, rules: 1)");
}

TEST(OffensiveWordsTest, HoldsSixReadingsAndEightTextsOfTheirLengths) {
  ASSERT_EQ(OffensiveWords::readings().size(), 6u);
  ASSERT_EQ(OffensiveWords::texts().size(), 8u);
  for (const std::string_view reading : OffensiveWords::readings()) {
    SCOPED_TRACE(std::string(reading));
    EXPECT_TRUE(OffensiveWords::isOffensiveReading(reading));
    // Readings and written texts are separate lists, and no reading may appear in both.
    EXPECT_FALSE(OffensiveWords::isOffensiveText(reading));
    const std::size_t length = text::characterCount(reading);
    EXPECT_TRUE(length >= 2 && length <= 6);
    for (const std::string_view character : text::Characters(reading)) {
      // Readings must be hiragana. Comparing the strings works as a range check because UTF-8 byte
      // order follows code point order and each string holds one character.
      EXPECT_TRUE(character >= "ぁ" && character <= "ゖ");
    }
  }
  for (const std::string_view written : OffensiveWords::texts()) {
    SCOPED_TRACE(std::string(written));
    EXPECT_TRUE(OffensiveWords::isOffensiveText(written));
    const std::size_t length = text::characterCount(written);
    EXPECT_TRUE(length >= 2 && length <= 6);
  }
  EXPECT_FALSE(OffensiveWords::isOffensiveReading("ねこ"));
  EXPECT_FALSE(OffensiveWords::isOffensiveText("東京"));
  // Exact membership: katakana is not folded.
  EXPECT_FALSE(OffensiveWords::isOffensiveReading("クソ"));
}

// Fills the evidence by position, so the order here must follow the struct's fields. The defaults
// stand for a word that has no score and is not offensive.
WordLanguageJudge::Evidence evidence(std::string keys, bool isEnglishWord,
                                     std::optional<std::string> reading,
                                     std::optional<double> plausibility = std::nullopt,
                                     bool isOffensive = false) {
  return {std::move(keys), isEnglishWord, std::move(reading), plausibility, isOffensive};
}

TEST(WordLanguageJudgeTest, ListsAndRulesDecideFirst) {
  WordLanguageJudge judge{.mode = Mode::englishFirst, .japaneseReadingLength = 2};
  judge.settings.englishWords = {"kore"};
  judge.settings.japaneseWords = {"kore", "sore"};
  // The settings are not clamped here, so both rules for "are" reach the judge and it has to pick
  // the later one itself.
  judge.settings.rules = {{"sore", Context::afterEnglish, Language::english},
                          {"are", Context::afterEnglish, Language::english},
                          {"are", Context::afterEnglish, Language::japanese}};
  const auto decide = [&](std::string keys, Context context) {
    return judge.decide(evidence(std::move(keys), false, std::nullopt), context);
  };
  // The word is in both lists and the English one wins. The keys are matched without regard to
  // case.
  EXPECT_EQ(decide("KORE", Context::sentenceStart), Language::english);
  EXPECT_EQ(decide("sore", Context::afterEnglish), Language::japanese);  // the list beats a rule
  EXPECT_EQ(decide("are", Context::afterEnglish), Language::japanese);   // the last rule wins
  // A rule for another context never applies; without a reading the word stays English.
  EXPECT_EQ(decide("are", Context::afterJapanese), Language::english);
  // Without a reading there is nothing to convert to, so no mode can choose Japanese.
  for (const Mode mode : {Mode::dictionaryOnly, Mode::englishFirst, Mode::japaneseFirst}) {
    judge.mode = mode;
    EXPECT_EQ(decide("tokyo", Context::afterJapanese), Language::english);
  }
}

TEST(WordLanguageJudgeTest, WeighsTheEvidenceByMode) {
  struct Case {
    const char* name;
    Mode mode;
    WordLanguageJudge::Evidence evidence;
    Context context;
    Language expected;
  };
  // Dictionary mode follows the English word flag alone. English-first mode takes a non-word as
  // Japanese from a score of -7.5 upwards, so -7.6 or no score leaves it English. A short reading
  // skips that score test, even at -30, unless it comes after English. Japanese-first mode yields
  // to English for an English word after English, but not for two keys or for から, a word that
  // itself follows English. The offensive flag turns several Japanese results into English, though
  // not that of a short reading that is no English word.
  const Case cases[] = {
      {"dictionary, English word", Mode::dictionaryOnly, evidence("pen", true, "ぺん"),
       Context::afterEnglish, Language::english},
      {"dictionary, not a word", Mode::dictionaryOnly, evidence("kasa", false, "かさ"),
       Context::afterEnglish, Language::japanese},
      {"Japanese first, two keys", Mode::japaneseFirst, evidence("ka", true, "か"),
       Context::afterEnglish, Language::japanese},
      {"Japanese first, word after English", Mode::japaneseFirst, evidence("kara", true, "から"),
       Context::afterEnglish, Language::japanese},
      {"Japanese first, offensive word after English", Mode::japaneseFirst,
       evidence("kara", true, "から", std::nullopt, true), Context::afterEnglish,
       Language::english},
      {"English first, plausible enough", Mode::englishFirst,
       evidence("kasaya", false, "かさや", -7.5), Context::sentenceStart, Language::japanese},
      {"English first, not plausible", Mode::englishFirst,
       evidence("kasaya", false, "かさや", -7.6), Context::sentenceStart, Language::english},
      {"English first, unscored", Mode::englishFirst, evidence("kasaya", false, "かさや"),
       Context::sentenceStart, Language::english},
      {"English first, short reading", Mode::englishFirst, evidence("kasa", false, "かさ", -30.0),
       Context::sentenceStart, Language::japanese},
      {"English first, short reading after English", Mode::englishFirst,
       evidence("kasa", false, "かさ", -30.0), Context::afterEnglish, Language::english},
      {"English first, short offensive reading", Mode::englishFirst,
       evidence("kuso", false, "くそ", -1.0, true), Context::sentenceStart, Language::japanese},
      {"English word after English", Mode::japaneseFirst, evidence("stone", true, "すとね"),
       Context::afterEnglish, Language::english},
      {"English word after Japanese", Mode::japaneseFirst, evidence("stone", true, "すとね"),
       Context::afterJapanese, Language::japanese},
      {"English word at the start", Mode::japaneseFirst, evidence("stone", true, "すとね"),
       Context::sentenceStart, Language::japanese},
      {"offensive English word at the start", Mode::japaneseFirst,
       evidence("stone", true, "すとね", std::nullopt, true), Context::sentenceStart,
       Language::english},
      {"English word at the start, English first", Mode::englishFirst,
       evidence("stone", true, "すとね"), Context::sentenceStart, Language::english},
      {"short English word at the start", Mode::japaneseFirst, evidence("ante", true, "あんて"),
       Context::sentenceStart, Language::japanese},
      {"short English word after English", Mode::japaneseFirst, evidence("ante", true, "あんて"),
       Context::afterEnglish, Language::english},
      {"short English word after Japanese", Mode::japaneseFirst, evidence("ante", true, "あんて"),
       Context::afterJapanese, Language::japanese},
      {"not a word, Japanese first", Mode::japaneseFirst,
       evidence("zzzzz", false, "っっっっz", -90.0), Context::afterEnglish, Language::japanese},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Readings of up to three characters are short, except where a case says otherwise.
    const bool shortReadings = std::string_view(c.name).find("short") != std::string_view::npos;
    const WordLanguageJudge judge{.mode = c.mode, .japaneseReadingLength = shortReadings ? 3 : 2};
    EXPECT_EQ(judge.decide(c.evidence, c.context), c.expected);
  }
}

TEST(WordLanguageJudgeTest, WithoutContextTheModeDecides) {
  WordLanguageJudge judge{.mode = Mode::japaneseFirst, .japaneseReadingLength = 3};
  // With context on, both words come out as English after English in the table above. With it off,
  // the preceding text no longer matters and the Japanese-first mode decides. The reading すとねす has
  // four characters, so it is over the short length of 3 and the result does not rest on that.
  judge.settings.usesContext = false;
  EXPECT_EQ(judge.decide(evidence("ante", true, "あんて"), Context::afterEnglish),
            Language::japanese);
  EXPECT_EQ(judge.decide(evidence("stone", true, "すとねす"), Context::afterEnglish),
            Language::japanese);
  // With this off too, the offensive flag loses its effect and the word stays Japanese.
  judge.settings.avoidsOffensive = false;
  EXPECT_EQ(
      judge.decide(evidence("stone", true, "すとねす", std::nullopt, true), Context::sentenceStart),
      Language::japanese);
}

}  // namespace
}  // namespace yorune
