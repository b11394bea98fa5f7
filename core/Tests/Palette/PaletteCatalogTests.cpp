/*
 * Checks how tab-separated catalog text becomes palette items and what can then be asked of them:
 * lookups by category, text and shortcode, readings added from a symbol dictionary, and limits by
 * emoji version. The enumerations, the version type and item equality come first, since the
 * parsing tests compare against them. Rejected and duplicate lines vanish without an error, so the
 * tests see them only through the number and positions of the items left.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Palette/PaletteCatalog.h"
#include "YoruneDomain/Palette/PaletteItem.h"
#include "YoruneDomain/Support/Enumeration.h"

namespace yorune {
namespace {

// A catalog line from its fields, joined by TABs.
std::string line(std::vector<std::string> fields) {
  std::string result;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // The TAB goes before each field but the first, so empty fields, trailing ones too, still
    // count as columns.
    if (i > 0) result += '\t';
    result += fields[i];
  }
  return result;
}

// Builds a line of eleven fields in which just kind, category and text vary; the rest hold values
// that are accepted, so a rejected line points to one of those three. The extra text is added
// without a TAB, so a caller has to bring one to start a twelfth field.
std::string itemLine(std::string kind, std::string category, std::string text,
                     std::string extra = "") {
  std::string result =
      line({kind, category, text, "13.0", "名前", "なまえ", "name", "よみ|", "kw", "code", ""});
  return result + extra;
}

TEST(PaletteCategory, HasTwentySevenRowsGroupedByKind) {
  const auto categories = allCases<PaletteCategory>();
  ASSERT_EQ(categories.size(), 27u);
  // Indexed by the number of the kind, so the enumeration must run emoji 0, symbol 1, kaomoji 2.
  // Another kind would write past the three counters.
  int counts[3] = {};
  for (std::size_t i = 0; i < categories.size(); ++i) {
    const PaletteItem::Kind k = kind(categories[i]);
    // Kinds come in blocks: emoji, then symbols, then kaomoji.
    const auto expected = i < 9    ? PaletteItem::Kind::emoji
                          : i < 19 ? PaletteItem::Kind::symbol
                                   : PaletteItem::Kind::kaomoji;
    EXPECT_EQ(k, expected) << i;
    ++counts[static_cast<int>(k)];
    EXPECT_FALSE(title(categories[i]).empty());
    EXPECT_FALSE(symbol(categories[i]).empty());
  }
  EXPECT_EQ(counts[0], 9);
  EXPECT_EQ(counts[1], 10);
  EXPECT_EQ(counts[2], 8);
  EXPECT_EQ(title(PaletteCategory::letters), "ギリシャ文字とキリル文字");
  EXPECT_EQ(symbol(PaletteCategory::anger), "`д´");
  EXPECT_EQ(symbol(PaletteCategory::activities), "⚽");
  EXPECT_EQ(name(PaletteCategory::otherFaces), "otherFaces");
  // Names are matched by exact case: smileys is a category, Smileys is not.
  EXPECT_EQ(parse<PaletteCategory>("Smileys"), std::nullopt);
  EXPECT_EQ(cellShape(PaletteItem::Kind::kaomoji), PaletteCellShape::wide);
  EXPECT_EQ(cellShape(PaletteItem::Kind::symbol), PaletteCellShape::square);
}

TEST(EmojiVersion, ParsesMajorDotMinorOnly) {
  struct Case {
    std::string text;
    std::optional<EmojiVersion> expected;
  };
  // Each side of the single dot is read as a whole number. Leading zeros and a plus sign pass, and
  // -0 is 0, but a negative value, a space or a side without digits gives none. The largest signed
  // 64-bit number still fits as major; one more gives none and does not wrap around.
  const Case cases[] = {
      {"15.1", EmojiVersion{15, 1}},
      {"07.02", EmojiVersion{7, 2}},
      {"+1.+2", EmojiVersion{1, 2}},
      {"-0.0", EmojiVersion{0, 0}},
      {"15", std::nullopt},
      {"1.2.3", std::nullopt},
      {".1", std::nullopt},
      {"1.", std::nullopt},
      {"1.a", std::nullopt},
      {"-1.0", std::nullopt},
      {"1. 2", std::nullopt},
      {"+.1", std::nullopt},
      {"9223372036854775807.0", EmojiVersion{INT64_MAX, 0}},
      {"9223372036854775808.0", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(EmojiVersion::from(c.text), c.expected);
  }
  EXPECT_EQ(EmojiVersion(EmojiVersion{15, 1}).description(), "15.1");
  // The major number decides first: 13.1 is below 15.0 although its minor number is larger.
  EXPECT_LT((EmojiVersion{13, 1}), (EmojiVersion{15, 0}));
  EXPECT_LT((EmojiVersion{15, 0}), (EmojiVersion{15, 1}));
}

TEST(EmojiVersion, SupportedOnWindowsTakesTheLastRowAtOrBelowTheBuild) {
  struct Case {
    std::int64_t build;
    EmojiVersion expected;
  };
  // Each threshold is tested on both sides: 22620 still gives 13.1 and 22621 gives 15.0. Builds
  // below the first threshold, even negative ones, get 12.0, so there is no build without an
  // answer.
  const Case cases[] = {{-1, {12, 0}},    {0, {12, 0}},     {21999, {12, 0}},
                        {22000, {13, 1}}, {22620, {13, 1}}, {22621, {15, 0}},
                        {26099, {15, 0}}, {26100, {16, 0}}, {INT64_MAX, {16, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.build);
    EXPECT_EQ(EmojiVersion::supportedOnWindows(c.build), c.expected);
  }
}

TEST(PaletteItem, SkinToneVariantsNeedAllFive) {
  PaletteItem item{.text = "👍",
                   .skinTones = {"👍🏻", "👍🏼", "👍🏽", "👍🏾", "👍🏿"}};
  EXPECT_TRUE(item.hasSkinTones());
  EXPECT_EQ(item.textFor(SkinTone::medium), "👍🏽");
  EXPECT_EQ(item.textFor(SkinTone::dark), "👍🏿");
  EXPECT_EQ(item.textFor(SkinTone::none), "👍");
  // Leaves the light and medium-light variants. Dark then falls back to the plain text while
  // medium-light still finds its own, so textFor looks at the one slot it needs and does not ask
  // for all five.
  item.skinTones.resize(2);
  EXPECT_EQ(item.textFor(SkinTone::dark), "👍");
  EXPECT_EQ(item.textFor(SkinTone::mediumLight), "👍🏼");
}

TEST(PaletteItem, EqualityAndHashFollowCanonicalEquivalence) {
  // Here が is one scalar; below it is か followed by the combining mark U+3099. The bytes differ
  // but the two are canonically equivalent.
  const PaletteItem composed{.text = "が", .japaneseName = "が", .readings = {"が"}};
  const PaletteItem decomposed{
      .text = "か\u3099", .japaneseName = "か\u3099", .readings = {"か\u3099"}};
  EXPECT_EQ(composed, decomposed);
  // Equal items must hash alike, or a hash container could hold both spellings as separate keys.
  EXPECT_EQ(std::hash<PaletteItem>{}(composed), std::hash<PaletteItem>{}(decomposed));
  // Each copy differs from the original in one field, which shows that the name source and the
  // version count in equality too.
  PaletteItem other = composed;
  other.nameSource = PaletteItem::NameSource::cldr;
  EXPECT_NE(composed, other);
  other = composed;
  other.version = EmojiVersion{1, 0};
  EXPECT_NE(composed, other);
}

TEST(PaletteCatalog, KeepsOrLeavesOutLines) {
  struct Case {
    std::string name;
    std::string line;
    bool kept;
  };
  const std::string kaomoji32(32, 'x');
  // Length is counted in characters as a reader sees them, not in bytes or scalars: the family is
  // several emoji joined together and the flag is two scalars, yet each is one. Symbols are tried
  // at their limit of four and one above, kaomoji at 32 and 33. An ill-formed name costs the whole
  // line, not just that field.
  const Case cases[] = {
      {"emoji", itemLine("emoji", "smileys", "😀"), true},
      {"comment", "#" + itemLine("emoji", "smileys", "😀"), false},
      {"ten fields", line({"emoji", "smileys", "😀", "", "", "", "", "", "", ""}), false},
      {"capital kind", itemLine("Emoji", "smileys", "😀"), false},
      {"unknown category", itemLine("emoji", "smiley", "😀"), false},
      {"category of another kind", itemLine("symbol", "smileys", "★"), false},
      {"empty text", itemLine("symbol", "shapes", ""), false},
      {"four characters", itemLine("symbol", "shapes", "★★★★"), true},
      {"five characters", itemLine("symbol", "shapes", "★★★★★"), false},
      {"family emoji is one character", itemLine("emoji", "people", "👨‍👩‍👧‍👦"),
       true},
      {"flag is one character", itemLine("emoji", "flags", "🇯🇵"), true},
      {"kaomoji of 32", itemLine("kaomoji", "joy", kaomoji32), true},
      {"kaomoji of 33", itemLine("kaomoji", "joy", kaomoji32 + "x"), false},
      {"ill-formed UTF-8", itemLine("symbol", "shapes", "\xff"), false},
      {"ill-formed name", line({"symbol", "shapes", "★", "", "\xc3", "", "", "", "", "", ""}),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PaletteCatalog::fromText(c.line).items().size(), c.kept ? 1u : 0u);
  }
}

TEST(PaletteCatalog, ReadsEveryField) {
  // The first line has thirteen fields: the twelfth is the name source and the thirteenth is
  // ignored. Lists split at the bar with empty parts dropped, so いいね||ぐー| gives two readings. The
  // first line ends in CR LF, the second in LF alone.
  const std::string text =
      line({"emoji", "people", "👍", "0.6", "グッド", "ぐっど", "thumbs up", "いいね||ぐー|",
            "good|ok", "+1|thumbsup", "👍🏻|👍🏼|👍🏽|👍🏾|👍🏿", "cldr",
            "ignored"}) +
      "\r\n" + line({"emoji", "people", "👋", "x", "", "", "", "", "", "", "a|b|c|d"}) + "\n" +
      line({"kaomoji", "joy", "(^^)", "", "", "", "", "", "", "", "", "CLDR"});
  const auto catalog = PaletteCatalog::fromText(text);
  // An optional field that can't be read costs its own value, not the line: the second line has x
  // as its version and still gives an item.
  ASSERT_EQ(catalog.items().size(), 3u);
  const PaletteItem expected{
      .kind = PaletteItem::Kind::emoji,
      .category = PaletteCategory::people,
      .text = "👍",
      .version = EmojiVersion{0, 6},
      .japaneseName = "グッド",
      .nameReading = "ぐっど",
      .englishName = "thumbs up",
      .readings = {"いいね", "ぐー"},
      .keywords = {"good", "ok"},
      .shortcodes = {"+1", "thumbsup"},
      .skinTones = {"👍🏻", "👍🏼", "👍🏽", "👍🏾", "👍🏿"},
      .nameSource = PaletteItem::NameSource::cldr,
  };
  // Compares the whole item, so a field read from the wrong column fails here.
  EXPECT_EQ(catalog.items()[0], expected);
  // No version, four variants (none kept) and no name source field.
  EXPECT_EQ(catalog.items()[1].version, std::nullopt);
  EXPECT_FALSE(catalog.items()[1].hasSkinTones());
  EXPECT_EQ(catalog.items()[1].nameSource, std::nullopt);
  // A name source in capitals is none.
  EXPECT_EQ(catalog.items()[2].nameSource, std::nullopt);
  EXPECT_EQ(catalog.items()[2].text, "(^^)");
}

TEST(PaletteCatalog, TheFirstLineOfAKindAndTextWins) {
  const std::string text =
      itemLine("emoji", "smileys", "😀") + "\n" + itemLine("emoji", "people", "😀") + "\n" +
      itemLine("symbol", "shapes", "😀") + "\n" + itemLine("symbol", "shapes", "★★★★★") + "\n" +
      itemLine("symbol", "letters", "Ω") + "\n" +
      // OHM SIGN is canonically equal to the Greek capital omega.
      itemLine("symbol", "units", "\u2126") + "\n" + itemLine("emoji", "symbols", "😀");
  const auto catalog = PaletteCatalog::fromText(text);
  // Of seven lines three stay: the first 😀 as emoji, the 😀 as symbol, since the kind is part of
  // the key, and Ω. The other two emoji lines and the ohm sign are duplicates, and five stars are
  // too long.
  ASSERT_EQ(catalog.items().size(), 3u);
  EXPECT_EQ(catalog.items()[0].category, PaletteCategory::smileys);
  EXPECT_EQ(catalog.items()[1].kind, PaletteItem::Kind::symbol);
  EXPECT_EQ(catalog.items()[2].category, PaletteCategory::letters);
}

TEST(PaletteCatalog, EmptyOrCommentedTextGivesNoItems) {
  for (const std::string text : {"", "\n\n", "# one\n#two"}) {
    const auto catalog = PaletteCatalog::fromText(text);
    EXPECT_TRUE(catalog.items().empty());
    EXPECT_TRUE(catalog.categories().empty());
  }
}

TEST(PaletteCatalog, LooksUpByCategoryTextAndShortcode) {
  const PaletteCatalog catalog({
      {.kind = PaletteItem::Kind::emoji,
       .category = PaletteCategory::people,
       .text = "👍",
       .shortcodes = {"thumbsup"},
       .skinTones = {"👍🏻", "👍🏼", "👍🏽", "👍🏾", "👍🏿"}},
      {.kind = PaletteItem::Kind::emoji,
       .category = PaletteCategory::smileys,
       .text = "😄",
       .shortcodes = {"smile"}},
      {.kind = PaletteItem::Kind::symbol, .category = PaletteCategory::shapes, .text = "★"},
      {.kind = PaletteItem::Kind::emoji,
       .category = PaletteCategory::smileys,
       .text = "😀",
       .shortcodes = {"smile"}},
  });
  // Each category is listed once, and not in item order: 👍 is the first item, yet smileys leads.
  EXPECT_EQ(catalog.categories(), (std::vector{PaletteCategory::smileys, PaletteCategory::people,
                                               PaletteCategory::shapes}));
  // Within a category the items keep their catalog order.
  const auto smileys = catalog.items(PaletteCategory::smileys);
  ASSERT_EQ(smileys.size(), 2u);
  EXPECT_EQ(smileys[0].text, "😄");
  EXPECT_EQ(smileys[1].text, "😀");
  EXPECT_TRUE(catalog.items(PaletteCategory::flags).empty());

  // A skin tone variant leads back to the item that holds it, whose own text is the plain one.
  EXPECT_EQ(catalog.item("👍🏾")->text, "👍");
  EXPECT_EQ(catalog.item("★")->kind, PaletteItem::Kind::symbol);
  EXPECT_EQ(catalog.item("☆"), std::nullopt);
  // Case is ignored but the whole shortcode must match. Two items share smile and the earlier one
  // wins. Colons are not stripped, so a caller has to pass the bare name.
  EXPECT_EQ(catalog.itemForShortcode("Smile")->text, "😄");
  EXPECT_EQ(catalog.itemForShortcode(":smile:"), std::nullopt);
  EXPECT_EQ(catalog.itemForShortcode("smil"), std::nullopt);
}

TEST(PaletteCatalog, AddsSymbolReadingsItLacked) {
  const PaletteCatalog catalog({
      {.kind = PaletteItem::Kind::symbol, .text = "★", .readings = {"ほし"}},
      {.kind = PaletteItem::Kind::emoji, .text = "★", .readings = {}},
      {.kind = PaletteItem::Kind::symbol, .text = "→", .readings = {}},
  });
  const std::vector<SymbolDictionary::Entry> entries{
      {"ほし", {"★", "☆"}},
      {"くろぼし", {"★"}},
      {"やじるし", {"→", "→"}},
  };
  // Only symbols take readings: the emoji ★ stays without any although its text is listed. ほし is
  // already on the symbol ★ and is not added again.
  const auto added = catalog.addingReadings(entries);
  EXPECT_EQ(added.items()[0].readings, (std::vector<std::string>{"ほし", "くろぼし"}));
  EXPECT_TRUE(added.items()[1].readings.empty());
  // Listed twice, lacked before the call: added twice.
  EXPECT_EQ(added.items()[2].readings, (std::vector<std::string>{"やじるし", "やじるし"}));
  // The call gives a new catalog and leaves the source as it was.
  EXPECT_TRUE(catalog.items()[0].readings.size() == 1);
}

TEST(PaletteCatalog, LimitsByVersionAndSamplesEachVersion) {
  const PaletteCatalog catalog({
      {.text = "a", .version = EmojiVersion{15, 0}},
      {.text = "b", .version = EmojiVersion{15, 1}},
      {.text = "c"},
      {.text = "d", .version = EmojiVersion{16, 0}},
      {.text = "👨‍👩", .version = EmojiVersion{13, 0}},
      {.text = "🥲", .version = EmojiVersion{13, 0}},
      {.text = "🫠", .version = EmojiVersion{13, 0}},
  });
  std::vector<std::string> kept;
  const PaletteCatalog limited = catalog.limited({15, 0});
  for (const auto& item : limited.items()) kept.push_back(item.text);
  // The limit includes its own version, so 15.0 stays while 15.1 and 16.0 go. An item without a
  // version is kept.
  EXPECT_EQ(kept, (std::vector<std::string>{"a", "c", "👨‍👩", "🥲", "🫠"}));

  const auto samples = catalog.versionSamples();
  // One sample for each version, lowest first: 13.0, 15.0, 15.1 and 16.0. The item without a
  // version gives none.
  ASSERT_EQ(samples.size(), 4u);
  EXPECT_EQ(samples[0], (PaletteCatalog::VersionSample{{13, 0}, "🥲"}));
  EXPECT_EQ(samples[1].version, (EmojiVersion{15, 0}));
  EXPECT_EQ(samples[3].version, (EmojiVersion{16, 0}));
}

}  // namespace
}  // namespace yorune
