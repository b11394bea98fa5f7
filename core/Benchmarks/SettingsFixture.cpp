/*
 * Builds one large settings record from literals and loop counters, together with its printed
 * JSON, for benchmarks to share. Small generators turn a counter into a UUID, letters or kana, and
 * the builders use them to fill the lists, so no clock or random source takes part. The record is
 * built on the first request and the text is encoded from that same record, so the two agree. Both
 * live on in function-local statics and are handed out by const reference.
 */
#include "SettingsFixture.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "YoruneDomain/Support/Enumeration.h"

namespace yorune::bench {
namespace {

// A fixed UUID text per list and position, so runs are alike.
std::string uuid(int list, int index) {
  char text[40];
  // 36 characters and the terminator fit the 40 bytes; list 1 and index 5 give
  // 00000001-0000-4000-8000-000000000005.
  std::snprintf(text, sizeof text, "%08X-0000-4000-8000-%012d", list, index);
  return text;
}

constexpr std::string_view kKana[] = {"あ", "い", "う", "え", "お", "か", "き", "く", "け", "こ",
                                      "さ", "し", "す", "せ", "そ", "た", "ち", "つ", "て", "と"};

// Writes the value in base 26 with 'a' as zero, padded to the length: letters(27, 3) is "abb". A
// value of 26 to the power of length or more loses its high digits and repeats an earlier text.
std::string letters(int value, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) {
    text.insert(text.begin(), static_cast<char>('a' + value % 26));
    value /= 26;
  }
  return text;
}

std::string kana(int value, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) {
    // Each kana takes several bytes, so it goes in whole at byte 0. In base 20, kana(21, 2) is
    // "いい".
    text.insert(0, kKana[value % 20]);
    value /= 20;
  }
  return text;
}

// Grows the standard preset's text row by row and parses the whole of it once at the end.
Keymap fullKeymap() {
  // The qualifier is needed: the new variable already hides the function's name inside its own
  // initializer.
  std::string source(yorune::source(KeymapPreset::standard));
  int added = 0;
  constexpr std::string_view kModifiers[] = {"Ctrl Option Shift", "Ctrl Shift", "Option Shift",
                                             "Ctrl Option"};
  for (const std::string_view modifiers : kModifiers) {
    for (const KeymapState state : concreteKeymapStates) {
      // Once 222 rows are in, the outer loops still run on but add nothing.
      for (int key = 0; key < 26 && added < 222; ++key) {
        // A command the state offers, a different one for each key.
        const auto commands = allCases<KeymapCommand>();
        KeymapCommand command = commands[0];
        // The search starts at seven times the key number and wraps round the list, so 'c' starts
        // at 14 modulo its size. If the state offers no command, the last one tried stays.
        for (std::size_t step = 0; step < commands.size(); ++step) {
          command = commands[(static_cast<std::size_t>(key) * 7 + step) % commands.size()];
          if (isAvailable(command, state)) break;
        }
        const std::string line = std::string(name(state)) + "\t" + std::string(modifiers) + " " +
                                 std::string(1, static_cast<char>('a' + key)) + "\t" +
                                 std::string(name(command));
        // The row is parsed alone first, so only one that yields exactly one binding is kept and
        // counted.
        if (Keymap::rows(line).size() == 1) {
          source += "\n" + line;
          ++added;
        }
      }
    }
  }
  return Keymap(Keymap::rows(source));
}

CustomTheme theme(int index) {
  CustomTheme theme;
  theme.id = "theme-" + std::to_string(index);
  theme.name = "テーマ " + std::to_string(index);
  theme.base = ThemePreference::indigo;
  // The results are dereferenced unchecked, so each literal must be one that the parser accepts.
  theme.surface = *HexColor::from("#FFFFFF");
  theme.text = *HexColor::from("#111111");
  theme.textMuted = *HexColor::from("#444444");
  theme.selection = *HexColor::from("#1A4FA0");
  theme.selectionText = *HexColor::from("#FFFFFF");
  theme.correction = *HexColor::from("#A01A1A");
  theme.line = *HexColor::from("#888888");
  // Index 1 is also the theme that makeFullSettings selects, so the selected theme is the one with
  // a font.
  if (index == 1) theme.fontName = "Hiragino Sans";
  theme.cornerRadius = 8.0 + index;
  theme.branchStyle =
      index % 2 == 0 ? CustomTheme::BranchStyle::curved : CustomTheme::BranchStyle::straight;
  return theme;
}

Settings makeFullSettings() {
  Settings settings;
  // Options away from their defaults, each inside its range.
  settings.inputStyle = InputStyle::kana;
  settings.keyboardLayout = KeyboardLayout::us;
  settings.liveConversion = false;
  settings.punctuation = PunctuationStyle::commaPeriod;
  settings.spaceWidth = CharacterWidth::fullwidth;
  settings.typoCorrection = TypoCorrectionLevel::conservative;
  settings.candidatePresentation = CandidatePresentation::list;
  settings.predictionDisplay = PredictionDisplay::afterPause;
  settings.predictionDelay = 0.7;
  settings.suggestionSkipCount = 2;
  settings.listCandidatesPerPage = 7;
  settings.liveConversionDelay = 0.6;
  settings.correctionDelay = 1.1;
  settings.paletteScale = 1.25;
  settings.theme = ThemePreference::washi;
  settings.hiddenPredictions = {"ありがとう", "よろしく"};

  settings.keymap = fullKeymap();
  for (int i = 0; i < 200; ++i) {
    settings.correction.rules.push_back({.typed = "ty" + letters(i, 3), .word = kana(i, 3)});
  }
  settings.correction.exceptions = {"ほげ", "ふが"};
  constexpr std::string_view kSymbols = "!#$%&*+-/<=>?@^|~";
  for (int i = 0; i < 100; ++i) {
    SymbolRule sequence;
    sequence.kind = SymbolRule::Kind::sequence;
    // Two digits in base 17, the low one first, keep the 100 inputs distinct: 20 gives "%#".
    sequence.input = std::string{kSymbols[i % kSymbols.size()], kSymbols[i / kSymbols.size()]};
    sequence.output = "→";
    settings.symbolRules.push_back(sequence);
    SymbolRule reading;
    reading.kind = SymbolRule::Kind::reading;
    reading.input = "きごう" + kana(i, 2);
    reading.output = "★ ☆ ◆";
    settings.symbolRules.push_back(reading);
  }
  for (int i = 0; i < 100; ++i) {
    settings.customRomaji.push_back({.keys = "q" + letters(i, 2), .kana = kana(i, 2)});
  }
  // Drops whatever macros a default record starts with, so the list ends at exactly 100.
  settings.macros.clear();
  for (int i = 0; i < 100; ++i) {
    settings.macros.push_back({.id = uuid(1, i),
                               .pattern = "{text}（" + std::to_string(i) + "）",
                               .isEnabled = i % 3 != 0});
  }
  for (int i = 0; i < 200; ++i) {
    UserDictionaryEntry entry;
    entry.reading = kana(i, 4);
    entry.word = "単語" + std::to_string(i);
    if (i % 4 == 0) entry.comment = "メモ";
    settings.userDictionary.push_back(entry);
  }
  // The number is spelled in letters because a digit would fail the letters-only test that the
  // clamp benchmark runs on these terms.
  for (int i = 0; i < 100; ++i) settings.englishTerms.push_back("Term" + letters(i, 3));
  for (int i = 0; i < 20; ++i) {
    LauncherCommand command;
    command.id = uuid(2, i);
    command.reading = "こまんど" + kana(i, 1);
    command.title = "サイト " + std::to_string(i);
    command.kind = LauncherCommand::Kind::openURL;
    command.target = "https://example.com/page/" + std::to_string(i);
    settings.commands.push_back(command);
  }
  for (int i = 0; i < 3; ++i) settings.customThemes.push_back(theme(i));
  // Must follow the loop above, which creates the theme whose id is taken.
  settings.customThemeID = settings.customThemes[1].id;
  return settings;
}

}  // namespace

// The first call pays for the build, so a benchmark should make it before its timed loop.
const Settings& fullSettings() {
  static const Settings settings = makeFullSettings();
  return settings;
}

const std::string& fullSettingsText() {
  static const std::string text = fullSettings().encode().prettyText();
  return text;
}

}  // namespace yorune::bench
