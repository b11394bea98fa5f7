/*
 * Follows a text template as it is typed: the text before the caret is classified as a name,
 * filter, format or argument, that result selects entries from a reference table, and a chosen
 * entry becomes an edit of the text. The string tests come first because the edit tests build on
 * the same placement rules, then add positions counted in UTF-16 units. The reference table is
 * shared by the matching checks, and its order fixes the order of their results.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Dictionary/TemplateReference.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {
namespace {

using Item = TemplateReference::Item;
using Kind = TemplateReference::Kind;
using TextTemplate::Typing;

// The entries are picked for the matching rules: a repeated |upper must be listed once, {DATE}
// differs from {date} only in letter case, and several date codes share one name. The static value
// is built on first use and returned by reference.
const TemplateReference& reference() {
  static const TemplateReference value{{
      {"基本",
       Kind::syntax,
       {Item("{text}", "変換した文字"), Item("{date}", "今日の日付", "2024/01/02"),
        Item("{date:YYYY}", "年"), Item("{date+1d}", "明日"), Item("{datetime}", "日時"),
        Item("{days:12/25}", "日数")}},
      {"フィルター",
       Kind::filter,
       {Item("|upper", "大文字"), Item("|upper", "重複"), Item("|url", "URL"),
        Item("|kansuji", "漢数字")}},
      {"書式",
       Kind::formatSymbol,
       {Item("YYYY", "年"), Item("MM", "月"), Item("M", "月(1桁)"), Item("dd", "日")}},
      {"その他", Kind::syntax, {Item("{DATE}", "大文字の名前")}},
  }};
  return value;
}

// Calling value() throws when there is no result, so a missing result cannot pass for an empty
// list; matches uses the two for different things.
std::vector<std::string> codes(const std::optional<std::vector<TemplateReference::Match>>& found) {
  std::vector<std::string> result;
  for (const auto& match : found.value()) result.push_back(match.item.code);
  return result;
}

TEST(TemplateTyping, WhatIsBeingTyped) {
  struct Case {
    const char* before;
    std::optional<Typing> typing;
  };
  // The open placeholder at the end decides the result. A format reports just the letters typed
  // last, so YYYY/M gives M, while a slash or digit leaves an empty run. The argument of text is
  // not a format, and a doubled brace opens no placeholder.
  const Case cases[] = {
      {"今日は{da", Typing::name("da")},
      {"{date+1d", Typing::name("date+1d")},
      {"{text|up", Typing::filter("up")},
      {"{text|upper|", Typing::filter("")},
      {"{date:YYYY/M", Typing::format("M")},
      {"{date:YYYY/", Typing::format("")},
      {"{utc:Y2", Typing::format("")},
      {"{text:ab", Typing::argument()},
      {"{{da", std::nullopt},
      {"{date}", std::nullopt},
      {"plain", std::nullopt},
      {"", std::nullopt},
      {"{", Typing::name("")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    EXPECT_EQ(TextTemplate::typing(c.before), c.typing);
  }
  EXPECT_EQ(TextTemplate::openPlaceholder("a{b}c{da"), "{da");
  // The name ends where a step, argument or filter begins.
  EXPECT_EQ(TextTemplate::name("date+1d:YYYY|upper"), "date");
  EXPECT_TRUE(TextTemplate::acceptsFormat("date+1d"));
  // A placeholder that already has its format cannot take a second one.
  EXPECT_FALSE(TextTemplate::acceptsFormat("date:YYYY"));
  EXPECT_FALSE(TextTemplate::acceptsFormat("text"));
}

TEST(TemplateTyping, AttachingToTheFinalPlaceholder) {
  EXPECT_EQ(TextTemplate::addingFilter("upper", "x{date:YYYY}"), "x{date:YYYY|upper}");
  // A filter attaches only to a closed placeholder that ends the text; an open one, or a space
  // after the brace, gives nullopt.
  EXPECT_EQ(TextTemplate::addingFilter("upper", "x{date"), std::nullopt);
  EXPECT_EQ(TextTemplate::addingFilter("upper", "{date} "), std::nullopt);
  EXPECT_EQ(TextTemplate::addingFormatSymbol("MM", "x{date:YYYY}"), "x{date:YYYYMM}");
  // The symbol goes at the end of the format, ahead of the filters, and empty filters are dropped
  // when the placeholder is rebuilt.
  EXPECT_EQ(TextTemplate::addingFormatSymbol("MM", "{date+1d:YYYY||upper|}"),
            "{date+1d:YYYYMM|upper}");
  EXPECT_EQ(TextTemplate::addingFormatSymbol("MM", "{date}"), std::nullopt);
  EXPECT_EQ(TextTemplate::addingFormatSymbol("MM", "{text:ab}"), std::nullopt);
}

TEST(TemplateReference, Matches) {
  const TemplateReference& ref = reference();
  EXPECT_EQ(ref.matches(std::nullopt), std::nullopt);
  EXPECT_EQ(ref.matches(Typing::argument()), std::nullopt);
  // With nothing typed yet there is no narrowing, so the result is nullopt rather than an empty
  // list.
  EXPECT_EQ(ref.matches(Typing::name("")), std::nullopt);
  // While a name is being typed, one item per name, in any letter case.
  EXPECT_EQ(codes(ref.matches(Typing::name("DA"))),
            (std::vector<std::string>{"{date}", "{datetime}", "{days:12/25}", "{DATE}"}));
  // A known name, or one with a step or argument: every code.
  EXPECT_EQ(
      codes(ref.matches(Typing::name("date"))),
      (std::vector<std::string>{"{date}", "{date:YYYY}", "{date+1d}", "{datetime}", "{DATE}"}));
  EXPECT_EQ(codes(ref.matches(Typing::name("date+"))), std::vector<std::string>{"{date+1d}"});
  // Filters match in either letter case.
  EXPECT_EQ(codes(ref.matches(Typing::filter("U"))), (std::vector<std::string>{"|upper", "|url"}));
  EXPECT_EQ(codes(ref.matches(Typing::filter(""))),
            (std::vector<std::string>{"|upper", "|url", "|kansuji"}));
  EXPECT_EQ(codes(ref.matches(Typing::format("M"))), (std::vector<std::string>{"MM", "M"}));
  // Format symbols are case-sensitive, so m finds nothing, and that is an empty list, not nullopt.
  EXPECT_EQ(codes(ref.matches(Typing::format("m"))), std::vector<std::string>{});
  EXPECT_EQ(codes(ref.matches(Typing::format(""))).size(), 4u);
  EXPECT_EQ(ref.matches(Typing::format("Y"))->front().kind, Kind::formatSymbol);
}

TEST(TemplateReference, InsertingBeforeTheCaret) {
  const Item date("{date}", "", "2024/01/02");
  const Item upper("|upper", "");
  const Item month("MM", "", "(月)");
  struct Case {
    const char* before;
    const Item& item;
    Kind kind;
    const char* expected;
  };
  // An unfinished part is replaced: {da becomes {date}. A filter goes inside a closed final
  // placeholder. A format symbol does too if a format is there; after {text} the sample is
  // inserted instead of the code, giving (月). An open date without a format gains the colon first.
  const Case cases[] = {
      {"今日は{da", date, Kind::syntax, "今日は{date}"},
      {"今日は", date, Kind::syntax, "今日は{date}"},
      {"{text|up", upper, Kind::filter, "{text|upper"},
      {"{date:YYYY}", upper, Kind::filter, "{date:YYYY|upper}"},
      {"{te", upper, Kind::filter, "{te|upper"},
      {"{text:ab", upper, Kind::filter, "{text:ab|upper"},
      {"plain", upper, Kind::filter, "plain|upper"},
      {"{date:YYYY/M", month, Kind::formatSymbol, "{date:YYYY/MM"},
      {"{date:YYYY}", month, Kind::formatSymbol, "{date:YYYYMM}"},
      {"{text}", month, Kind::formatSymbol, "{text}(月)"},
      {"{date", month, Kind::formatSymbol, "{date:MM"},
      {"{text", month, Kind::formatSymbol, "{textMM"},
      {"{text|up", month, Kind::formatSymbol, "{text|upMM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    EXPECT_EQ(TemplateReference::inserting(c.item, c.kind, c.before), c.expected);
  }
  // Without a third argument the sample is the code itself.
  EXPECT_EQ(Item("a", "b").sample, "a");
  EXPECT_FALSE(Item("a", "b").isCodeValue);
}

TEST(TemplateReference, InsertionEditsInUTF16Units) {
  // The empty description has no bearing on the edit; only the code is inserted.
  const Item date("{date}", "");
  // "🙂" is two UTF-16 units; only what follows the untouched characters is replaced.
  EXPECT_EQ(TemplateReference::insertion(date, Kind::syntax, "🙂{da後", {5, 5}),
            (TemplateReference::Edit{{5, 5}, "te}"}));
  // Attaching a format symbol rewrites the closing brace before the caret.
  EXPECT_EQ(
      TemplateReference::insertion(Item("MM", ""), Kind::formatSymbol, "🙂{date:YYYY}", {13, 13}),
      (TemplateReference::Edit{{12, 13}, "MM}"}));

  // Characters are compared whole: a code that joins the character before the caret rewrites it,
  // also after a long untouched text.
  const Item accent("\u0301", "");
  // The accent merges with a into one character, so the shared beginning is x alone and the edit
  // covers unit 1 to 2.
  EXPECT_EQ(TemplateReference::insertion(accent, Kind::syntax, "xa", {2, 2}),
            (TemplateReference::Edit{{1, 2}, "a\u0301"}));
  std::string longText;
  for (int i = 0; i < 2000; ++i) longText += "東京";
  // Each of the 4000 characters takes three UTF-8 bytes but one UTF-16 unit, so dividing the byte
  // size by three gives the position.
  const auto units = static_cast<std::int64_t>(longText.size() / 3);
  EXPECT_EQ(
      TemplateReference::insertion(accent, Kind::syntax, longText + "a", {units + 1, units + 1}),
      (TemplateReference::Edit{{units, units + 1}, "a\u0301"}));
  EXPECT_EQ(
      TemplateReference::insertion(date, Kind::syntax, longText + "{da", {units + 3, units + 3}),
      (TemplateReference::Edit{{units + 3, units + 3}, "te}"}));
  // A carriage return does not join with the brace after it, so it stays untouched.
  EXPECT_EQ(TemplateReference::insertion(date, Kind::syntax, "\r", {1, 1}),
            (TemplateReference::Edit{{1, 1}, "{date}"}));
  // Ill-formed bytes count as one U+FFFD unit each.
  const std::string illFormed = std::string(1, '\xFF') + "a";
  EXPECT_EQ(TemplateReference::insertion(date, Kind::syntax, illFormed, {2, 2}),
            (TemplateReference::Edit{{2, 2}, "{date}"}));

  // Out-of-range bounds clamp; a selection is replaced.
  EXPECT_EQ(TemplateReference::insertion(date, Kind::syntax, "ab", {-4, 99}),
            (TemplateReference::Edit{{0, 2}, "{date}"}));
  // An upper bound below the lower one is raised to it, which makes the selection a caret at 1.
  EXPECT_EQ(TemplateReference::insertion(date, Kind::syntax, "ab", {1, 0}),
            (TemplateReference::Edit{{1, 1}, "{date}"}));
}

TEST(TemplateReference, SelectionInsideASurrogatePairNeverSplitsIt) {
  const Item date("{date}", "");
  const std::string text = "a🙂b";  // units: a, high, low, b
  struct Case {
    PositionRange selection;
    PositionRange range;
  };
  // A bound at 2 falls between the surrogates and moves back to 1. So {2, 3} grows to take the
  // whole emoji, while {1, 2} shrinks to a caret before it.
  const Case cases[] = {
      {{2, 2}, {1, 1}},
      {{2, 3}, {1, 3}},
      {{1, 2}, {1, 1}},
      {{2, 4}, {1, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selection);
    const auto edit = TemplateReference::insertion(date, Kind::syntax, text, c.selection);
    EXPECT_EQ(edit.range, c.range);
    EXPECT_LE(edit.range.lowerBound, c.selection.lowerBound);
    // Applying the edit leaves well-formed text with the emoji whole or wholly replaced.
    std::u16string units = text::toUTF16(text);
    units.replace(static_cast<std::size_t>(edit.range.lowerBound),
                  static_cast<std::size_t>(edit.range.count()), text::toUTF16(edit.replacement));
    const std::string applied = text::fromUTF16(units);
    // Cutting the pair would leave a lone surrogate, which has no valid UTF-8 form, so both a
    // replacement character and ill-formed bytes are checked for.
    EXPECT_EQ(applied.find("\uFFFD"), std::string::npos);
    EXPECT_TRUE(text::isValidUTF8(applied));
  }
}

}  // namespace
}  // namespace yorune
