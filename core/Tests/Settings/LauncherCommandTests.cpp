#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Settings/LauncherCommand.h"
#include "YoruneDomain/Support/Decoding.h"
#include "YoruneDomain/Support/JSONValue.h"
#include "YoruneDomain/Support/UUIDText.h"

#include "Support/DecodingAssertions.h"

namespace yorune {
namespace {

using Kind = LauncherCommand::Kind;

constexpr const char* kID = "0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F9";

LauncherCommand command(std::string title = "メール", Kind kind = Kind::openApplication,
                        std::string target = "com.example.mail") {
  return LauncherCommand{kID, "めーる", std::move(title), kind, std::move(target), true};
}

std::string repeated(std::string_view piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

TEST(LauncherCommand, Validity) {
  struct Case {
    const char* label;
    LauncherCommand command;
    bool valid;
  };
  LauncherCommand badID = command();
  badID.id = "not-a-uuid";
  LauncherCommand badReading = command();
  badReading.reading = "メール!";
  const Case cases[] = {
      {"plain", command(), true},
      {"bad id", badID, false},
      {"reading does not normalise", badReading, false},
      {"title of 40", command(repeated("あ", 40)), true},
      {"title of 41", command(repeated("あ", 41)), false},
      {"leading spaces, 40 in all", command("   " + repeated("あ", 37)), true},
      {"spaces only", command(" \u3000\u00A0 "), false},
      {"tabs only", command("\t\t"), false},
      {"inner tab", command("a\tb"), false},
      {"line break", command("a\u2028b"), false},
      {"empty title", command(""), false},
      {"zero-width space is not a space separator", command("\u200B"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.command.isValid(), c.valid);
  }
}

TEST(LauncherCommand, TargetsOfEveryKind) {
  struct Case {
    std::string target;
    bool asURL;
    bool asOther;
  };
  const Case cases[] = {
      {"https://example.com/mail", true, true},
      {"HTTPS://example.com", true, true},
      {"http://user:pass@example.com:8080/?q=%20#x", true, true},
      {"ftp://example.com", false, true},
      {"https://", false, true},
      {"https:///x", false, true},
      {"https:foo", false, true},
      {"javascript:alert(1)", false, true},
      {"file:///etc/passwd", false, true},
      {"https://example.com/a b", false, true},
      {"https://例え.jp", false, true},
      {"/Applications/Mail.app", false, true},
      {"", false, false},
      {"https://example.com/\u0007", false, false},
      {std::string("https://example.com/\0", 21), false, false},
      {"https://example.com/\u0085", false, false},
      {"https://example.com/" + std::string(2028, 'a'), true, true},
      {"https://example.com/" + std::string(2029, 'a'), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target.substr(0, 40));
    EXPECT_EQ(LauncherCommand::isValidTarget(c.target, Kind::openURL), c.asURL);
    for (const Kind kind : {Kind::openApplication, Kind::openFile, Kind::runShortcut}) {
      EXPECT_EQ(LauncherCommand::isValidTarget(c.target, kind), c.asOther);
    }
  }
  EXPECT_TRUE(command("メール", Kind::openURL, "https://mail.example.com").isValid());
  EXPECT_FALSE(command("メール", Kind::openURL, "com.example.mail").isValid());
}

TEST(LauncherCommand, CandidateTextAndDescription) {
  EXPECT_EQ(command().candidateText(), "▶ メール");
  EXPECT_EQ(LauncherCommand::titleOfCandidateText("▶ メール"), "メール");
  EXPECT_EQ(LauncherCommand::titleOfCandidateText("メール"), "メール");
  EXPECT_EQ(LauncherCommand::titleOfCandidateText("▶メール"), "▶メール");
  EXPECT_EQ(description(command()), "LauncherCommand(readingLength: 3, titleLength: 3)");
}

TEST(LauncherCommand, JSONForm) {
  const LauncherCommand stored = command("メール", Kind::runShortcut, "Send Mail");
  EXPECT_EQ(stored.encode().compactText(),
            std::string("{\"id\":\"") + kID +
                "\",\"isEnabled\":true,\"kind\":\"runShortcut\",\"reading\":\"めーる\","
                "\"target\":\"Send Mail\",\"title\":\"メール\"}");
  EXPECT_EQ(LauncherCommand::decode(stored.encode()), stored);

  const JSONValue sparse = JSONValue::parse(
      R"({"reading":"めーる","title":"メール","kind":"openFile","target":"/x","extra":1})");
  const LauncherCommand first = LauncherCommand::decode(sparse);
  const LauncherCommand second = LauncherCommand::decode(sparse);
  EXPECT_TRUE(isUUIDText(first.id));
  EXPECT_NE(first.id, second.id);
  EXPECT_TRUE(first.isEnabled);
  const std::string fixed = "fixed";
  EXPECT_EQ(LauncherCommand::decode(sparse, [&] { return fixed; }).id, "fixed");

  struct Failure {
    const char* json;
    std::string message;
  };
  const Failure failures[] = {
      {R"({"title":"t","kind":"openFile","target":"/x"})", decoding::missingKeyMessage("reading")},
      {R"({"reading":"あ","kind":"openFile","target":"/x"})", decoding::missingKeyMessage("title")},
      {R"({"reading":"あ","title":"t","target":"/x"})", decoding::missingKeyMessage("kind")},
      {R"({"reading":"あ","title":"t","kind":"openFile"})", decoding::missingKeyMessage("target")},
      {R"({"reading":"あ","title":"t","kind":"open","target":"/x"})",
       decoding::invalidCaseMessage("Kind")},
      {R"({"reading":"あ","title":"t","kind":"openFile","target":"/x","isEnabled":1})",
       decoding::typeMismatchMessage(decoding::kBoolType, JSONValue::number(1))},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.json);
    EXPECT_TRUE(test::failsDecoding(
        [&] { return LauncherCommand::decode(JSONValue::parse(f.json)); }, f.message));
  }
}

TEST(LauncherCommands, MatchingSelectsWholeStoredCommands) {
  LauncherCommand disabled = command("無効");
  disabled.isEnabled = false;
  LauncherCommand invalid = command("");
  LauncherCommand romaji = command("ローマ字");
  romaji.reading = "ME-RU";
  LauncherCommand other = command("他");
  other.reading = "ほか";
  const std::vector<LauncherCommand> commands{disabled, command("一"), invalid, other, romaji};
  const auto matched = LauncherCommands::matching("めーる", commands);
  ASSERT_EQ(matched.size(), 2u);
  EXPECT_EQ(matched[0], command("一"));
  EXPECT_EQ(matched[1], romaji);
  // The given reading is not normalised.
  EXPECT_TRUE(LauncherCommands::matching("メール", commands).empty());
  EXPECT_TRUE(LauncherCommands::matching("", commands).empty());
}

}  // namespace
}  // namespace yorune
