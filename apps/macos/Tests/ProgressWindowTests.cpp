/*
 * Checks what the updater shows to the user: the progress window, the release notes and text meant
 * for a terminal. The window is driven through a recording panel whose fields and counters show
 * the effect of each call, so the order of the show and hide calls matters. The notes and progress
 * texts come from static Updater functions and are compared as plain values.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Application.h"
#include "Platform/Dialogs.h"
#include "UpdaterFakes.h"
#include "YoruneUpdater/ProgressWindow.h"
#include "YoruneUpdater/Updater.h"

namespace yorune::updater {
namespace {

using testing::RecordingPanel;

TEST(ProgressWindowTests, ShowsEachStepInPlaceAndOffersCancelOnlyWithAnAction) {
  RecordingPanel panel;
  platform::MainQueue queue;
  platform::Application application(queue);
  ProgressWindow window(panel, application, "Yorune IME Updater");
  EXPECT_EQ(panel.title, "Yorune IME Updater");
  EXPECT_FALSE(panel.visible);
  EXPECT_TRUE(panel.cancelHidden);
  // The recording panel measures text in bytes: eight characters of 3 bytes and " 100%" make 29.
  // The width is fixed from this text before anything is shown.
  EXPECT_EQ(window.minimumWidth(), std::string("ダウンロード中… 100%").size());
  EXPECT_EQ(panel.minimumWidth, window.minimumWidth());

  window.show("更新を確認中…", std::nullopt, nullptr);
  EXPECT_TRUE(panel.visible);
  // A step without a fraction gives an indeterminate, moving bar.
  EXPECT_TRUE(panel.indeterminate);
  EXPECT_TRUE(panel.animating);
  EXPECT_TRUE(panel.cancelHidden);
  EXPECT_EQ(panel.placements, 1);
  EXPECT_EQ(application.activationCount(), 1);
  panel.pressCancel();  // no action: nothing happens

  int cancels = 0;
  // This text is longer than the minimum width, yet the placement count below must stay at 1.
  window.show("ダウンロード中… 42% and a much longer text than before", 0.42, [&] { ++cancels; });
  EXPECT_FALSE(panel.indeterminate);
  EXPECT_EQ(panel.value, 0.42);
  EXPECT_FALSE(panel.cancelHidden);
  EXPECT_EQ(panel.placements, 1);  // neither moved nor resized
  panel.pressCancel();
  EXPECT_EQ(cancels, 1);

  window.show("検証中…", std::nullopt, nullptr);
  EXPECT_TRUE(panel.indeterminate);
  // The first step and this one each started the animation; the step with a fraction started none.
  EXPECT_EQ(panel.animationStarts, 2);
  EXPECT_TRUE(panel.cancelHidden);
  // The null action has replaced the earlier one, so the counter stays at 1.
  panel.pressCancel();
  EXPECT_EQ(cancels, 1);

  window.hide();
  EXPECT_FALSE(panel.visible);
  EXPECT_FALSE(panel.animating);
  window.show("インストール中…", std::nullopt, nullptr);
  EXPECT_EQ(panel.placements, 2);  // sized and centred anew
}

// 0.999 is 99.9 percent and shows 99, so 100% appears only when the download is complete.
TEST(ProgressWindowTests, DownloadPercentIsRoundedDown) {
  const struct {
    double fraction;
    const char* text;
  } cases[] = {{0, "ダウンロード中… 0%"},
               {0.005, "ダウンロード中… 0%"},
               {0.5, "ダウンロード中… 50%"},
               {0.999, "ダウンロード中… 99%"},
               {1, "ダウンロード中… 100%"}};
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.fraction);
    EXPECT_EQ(Updater::downloadProgressText(testCase.fraction), testCase.text);
  }
}

// Only "### " with its space at the start of a line is dropped, so "###見出しでない" stays and the last
// "### " leaves an empty line. After a carriage return and line feed the mark is kept, as "### b"
// shows. A blank line separates the notes.
TEST(NotesViewTests, VersionAndDateLineThenTheBodyWithHeadingMarksDropped) {
  const std::vector<ReleaseNote> notes{
      {{1, 2, 0}, "2026-03-01", "### 新機能\n変換が速くなりました\n###見出しでない\n\n### "},
      {{1, 1, 0}, "2026-02-01", "a\r\n### b\nc"},
  };
  const auto view = Updater::notesView(notes);
  EXPECT_EQ(view.text,
            "v1.2.0 (2026-03-01)\n\n新機能\n変換が速くなりました\n###見出しでない\n\n\n\n"
            "v1.1.0 (2026-02-01)\n\na\r\n### b\nc");
  EXPECT_EQ(view.fontSize, platform::Font::smallSystemFontSize);
  EXPECT_FALSE(view.isEditable);
  EXPECT_EQ(view.textContainerInset, view.fontSize / 2);
  EXPECT_TRUE(view.hasVerticalScroller);
  EXPECT_TRUE(view.hasBezelBorder);
  // The view's size follows the font: 20 line heights wide and 12 high.
  const double line = platform::Font::boundingRectHeight(view.fontSize);
  EXPECT_EQ(view.width, 20 * line);
  EXPECT_EQ(view.height, 12 * line);

  // A long body must arrive whole: only the header line and its blank line are added to the 100000
  // characters.
  const std::string longBody(100000, 'x');
  const std::vector<ReleaseNote> longNotes{{{2, 0, 0}, "d", longBody}};
  EXPECT_EQ(Updater::notesView(longNotes).text.size(),
            std::string("v2.0.0 (d)\n\n").size() + 100000);
}

// Escape, delete, carriage return and bell each become U+FFFD, while tab and line feed stay. C2 9B
// is a single control character, U+009B, so its two bytes give one replacement.
TEST(ConsoleTests, TerminalTextCarriesNoControlSequences) {
  const std::string r = "\xEF\xBF\xBD";
  EXPECT_EQ(platform::terminalSafe("a\x1B[31mb\tc\nd\x7F\r\x07"),
            "a" + r + "[31mb\tc\nd" + r + r + r);
  EXPECT_EQ(platform::terminalSafe("\xC2\x9B"
                                   "2J"),
            r + "2J");
  EXPECT_EQ(platform::terminalSafe("更新\xFF"), "更新" + r);
}

}  // namespace
}  // namespace yorune::updater
