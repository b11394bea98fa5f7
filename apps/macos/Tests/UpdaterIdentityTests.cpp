/*
 * Checks the identity the updater reads from its bundle, and the failure cases with their names
 * and alert texts. The bundles are made in a temporary folder, one with an Info.plist and one
 * without, so both the read values and the fallbacks are seen. The failure table is held against
 * the enumeration's own case list, so a case that is added, dropped or moved breaks the test.
 */
#include <string>

#include <gtest/gtest.h>

#include "YoruneDomain/Support/Enumeration.h"

#include "Platform/Bundle.h"
#include "TestFolders.h"
#include "YoruneUpdater/UpdateClient.h"
#include "YoruneUpdater/UpdaterIdentity.h"

namespace yorune::updater {
namespace {

using platform::testing::TemporaryFolder;

TEST(UpdaterIdentityTests, ReadsTheBundleAndFallsBackForEachMissingEntry) {
  TemporaryFolder folder;
  const auto full = folder.path() / "Full.app";
  platform::testing::writeInfoPlist(full, {{"CFBundleIdentifier", "org.example.updater"},
                                           {"CFBundleDisplayName", "更新"},
                                           {"CFBundleShortVersionString", "1.2.3"}});
  EXPECT_EQ(UpdaterIdentity::of(*platform::Bundle::at(full)),
            (UpdaterIdentity::Values{"org.example.updater", "更新", "1.2.3"}));

  // With no Info.plist at all, each of the three values has to come from its fallback. The version
  // falls back to an empty string rather than to an invented number.
  const auto bare = folder.path() / "Bare.app";
  std::filesystem::create_directories(bare);
  EXPECT_EQ(UpdaterIdentity::of(*platform::Bundle::at(bare)),
            (UpdaterIdentity::Values{YORUNE_LOG_SUBSYSTEM_PREFIX ".inputmethod.Yorune.Updater",
                                     "Yorune IME Updater", ""}));
}

TEST(UpdateFailureTests, CasesInOrderWithTheirAlertTexts) {
  // The user reads the same text for tooLarge, digestMismatch and signature, so only the name
  // tells them apart. The text of cancelled is empty.
  const struct {
    UpdateFailure failure;
    const char* name;
    const char* text;
  } cases[] = {
      {UpdateFailure::network, "network",
       "サーバーに接続できませんでした。ネットワーク接続を確認してください。"},
      {UpdateFailure::unreadable, "unreadable", "最新バージョンの情報を取得できませんでした。"},
      {UpdateFailure::noPackage, "noPackage", "macOS 用のパッケージが見つかりませんでした。"},
      {UpdateFailure::tooLarge, "tooLarge", "ダウンロードしたファイルを検証できませんでした。"},
      {UpdateFailure::digestMismatch, "digestMismatch",
       "ダウンロードしたファイルを検証できませんでした。"},
      {UpdateFailure::signature, "signature", "ダウンロードしたファイルを検証できませんでした。"},
      {UpdateFailure::unsignedApp, "unsignedApp", "署名のないアプリのため、自動更新できません。"},
      {UpdateFailure::installFailed, "installFailed", "インストールに失敗しました。"},
      {UpdateFailure::cancelled, "cancelled", ""},
  };
  const auto all = allCases<UpdateFailure>();
  // Stops the test on a mismatch, because the loop uses one index for both lists.
  ASSERT_EQ(all.size(), std::size(cases));
  for (std::size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(all[i], cases[i].failure);
    EXPECT_EQ(name(cases[i].failure), cases[i].name);
    EXPECT_EQ(informativeText(cases[i].failure), cases[i].text);
  }
  try {
    fail(UpdateFailure::signature);
  } catch (const UpdateError& error) {
    EXPECT_EQ(error.code(), UpdateFailure::signature);
  }
}

}  // namespace
}  // namespace yorune::updater
