/*
 * Checks how a bundle's folder is derived from an executable's path, how a folder is opened as a
 * bundle, and how string entries come out of its Info.plist. The tests that need files build them
 * in a temporary folder and then open it with Bundle::at, which gives nothing when no folder is
 * there. Entries are a separate question: a folder whose Info.plist is absent or unusable still
 * opens, just without an identifier.
 */
#include <sstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "Platform/Bundle.h"
#include "TestFolders.h"

namespace yorune::platform {
namespace {

using testing::PlistFormat;
using testing::TemporaryFolder;

// The two levels are dropped only when both folder names match, case included; otherwise the
// bundle is the executable's own folder, as the lower-case "contents" row shows.
TEST(BundleTests, MainBundleURLLiesAboveContentsOnlyForContentsMacOS) {
  const struct {
    const char* executable;
    const char* bundle;
  } cases[] = {
      {"/Apps/Helper.app/Contents/MacOS/Helper", "/Apps/Helper.app"},
      {"/usr/local/bin/tool", "/usr/local/bin"},
      {"/Apps/Helper.app/Contents/tool", "/Apps/Helper.app/Contents"},
      {"/Apps/Helper.app/Other/MacOS/tool", "/Apps/Helper.app/Other/MacOS"},
      {"/Apps/Helper.app/contents/MacOS/tool", "/Apps/Helper.app/contents/MacOS"},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.executable);
    EXPECT_EQ(Bundle::mainBundleURL(testCase.executable), testCase.bundle);
  }
}

TEST(BundleTests, MainBundleIsTheRunningProgramsFolder) {
  char executable[4096] = {};
  // readlink adds no terminating zero. The zeroed buffer with its last byte held back supplies
  // one, so the path can be read as a C string.
  ASSERT_GT(::readlink("/proc/self/exe", executable, sizeof executable - 1), 0);
  EXPECT_EQ(Bundle::main().bundleURL(), std::filesystem::path(executable).parent_path());
}

TEST(BundleTests, ReadsStringEntriesFromXMLAndBinaryInfoPlist) {
  for (const auto format : {PlistFormat::xml, PlistFormat::binary}) {
    SCOPED_TRACE(format == PlistFormat::xml ? "xml" : "binary");
    TemporaryFolder folder;
    const auto url = folder.path() / "Yorune.app";
    // The name mixes non-ASCII text with characters that XML has to escape, so a value that comes
    // back changed in either format fails the comparison.
    testing::writeInfoPlist(url,
                            {{"CFBundleIdentifier", "com.example.inputmethod.Yorune"},
                             {"CFBundleShortVersionString", "1.2.3"},
                             {"CFBundleName", "夜ルネ & <co>"}},
                            format);
    const auto bundle = Bundle::at(url);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->bundleURL(), url);
    EXPECT_EQ(bundle->bundleIdentifier(), "com.example.inputmethod.Yorune");
    EXPECT_EQ(bundle->string("CFBundleShortVersionString"), "1.2.3");
    EXPECT_EQ(bundle->string("CFBundleName"), "夜ルネ & <co>");
    EXPECT_EQ(bundle->string("CFBundleVersionNumber"), std::nullopt);
    EXPECT_EQ(bundle->string("Missing"), std::nullopt);
  }
}

TEST(BundleTests, FolderWithoutUsableInfoPlistIsBundleWithoutEntries) {
  TemporaryFolder folder;
  const struct {
    const char* name;
    const char* infoPlist;  // null: no file
  } cases[] = {
      {"NoInfo.app", nullptr},
      {"Garbage.app", "not a property list"},
      {"Empty.app", ""},
      {"Array.app",
       "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>x</string></array></plist>"},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    const auto url = folder.path() / testCase.name;
    std::filesystem::create_directories(url / "Contents");
    // A null entry leaves the file out, while "" writes an empty one; the two reach the reader by
    // different routes.
    if (testCase.infoPlist != nullptr) {
      testing::writeFile(url / "Contents" / "Info.plist", testCase.infoPlist);
    }
    const auto bundle = Bundle::at(url);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->bundleIdentifier(), std::nullopt);
  }
}

TEST(BundleTests, NoFolderIsNoBundle) {
  TemporaryFolder folder;
  testing::writeFile(folder.path() / "file.app", "x");
  EXPECT_EQ(Bundle::at(folder.path() / "missing.app"), std::nullopt);
  EXPECT_EQ(Bundle::at(folder.path() / "file.app"), std::nullopt);
}

TEST(BundleTests, URLIsAbsoluteAndNormal) {
  TemporaryFolder folder;
  const auto url = folder.path() / "Yorune.app";
  std::filesystem::create_directories(url);
  std::filesystem::create_directories(folder.path() / "x");
  // Each spelling leads to the same folder, so bundleURL has to drop trailing slashes, "." and
  // "x/.." to compare equal.
  for (const auto& spelling : {url.string() + "/", url.string() + "/.", url.string() + "//",
                               (folder.path() / "x" / ".." / "Yorune.app").string()}) {
    SCOPED_TRACE(spelling);
    const auto bundle = Bundle::at(spelling);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->bundleURL(), url);
  }
  const auto current = std::filesystem::current_path();
  // The working directory belongs to the whole process. It is put back before the assertion, which
  // would leave the function early on failure, and the URL must still be absolute afterwards.
  std::filesystem::current_path(folder.path());
  const auto relative = Bundle::at("Yorune.app");
  std::filesystem::current_path(current);
  ASSERT_TRUE(relative);
  EXPECT_EQ(relative->bundleURL(), url);
}

TEST(BundleTests, DescriptionShowsOnlyTheEntryCount) {
  TemporaryFolder folder;
  testing::writeInfoPlist(folder.path() / "Secret.app", {{"CFBundleIdentifier", "secret"}});
  std::ostringstream stream;
  stream << *Bundle::at(folder.path() / "Secret.app");
  EXPECT_EQ(stream.str(), "Bundle(entryCount: 1)");
}

}  // namespace
}  // namespace yorune::platform
