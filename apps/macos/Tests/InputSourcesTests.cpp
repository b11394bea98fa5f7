/*
 * Holds the in-memory and the file-backed input source registries to the same rules, then checks
 * what only the file adds. Bundles are made on disk first, because registration reads the
 * identifier from the bundle's Info.plist. A source goes in through registerInputSource and is
 * read back through createInputSourceList, whose empty optional means that the registry could not
 * be read, unlike an empty list. The later tests cover keeping the file across instances, leaving
 * it alone when nothing changed or it cannot be understood, and choosing its location from the
 * environment.
 */
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <stdlib.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "Platform/InputSources.h"
#include "TestFolders.h"

namespace yorune::platform {
namespace {

using testing::TemporaryFolder;

constexpr const char* identifier = "com.example.inputmethod.Yorune";

// No value writes an Info.plist without the entry, while an empty string writes the entry with
// empty text. The refusal test needs both.
std::filesystem::path makeBundle(const std::filesystem::path& url,
                                 std::optional<std::string> bundleIdentifier) {
  if (bundleIdentifier) {
    testing::writeInfoPlist(url, {{"CFBundleIdentifier", *bundleIdentifier}});
  } else {
    testing::writeInfoPlist(url, {});
  }
  return url;
}

// Gives 0 when the file cannot be examined. Tests compare the number before and after a call,
// since renaming a new file into place changes it.
ino_t inode(const std::filesystem::path& file) {
  struct stat status {};
  return ::stat(file.c_str(), &status) == 0 ? status.st_ino : 0;
}

// Both registries keep the same rules; the file one also survives its process.
struct RegistryKind {
  const char* name;
  std::function<std::unique_ptr<InputSourceRegistry>(const std::filesystem::path& folder)> make;
};

// The file kind puts its registry in a "data" folder that does not exist yet, so the folder's
// presence shows whether anything was written.
const RegistryKind registryKinds[] = {
    {"memory",
     [](const std::filesystem::path&) -> std::unique_ptr<InputSourceRegistry> {
       return std::make_unique<MemoryInputSourceRegistry>();
     }},
    {"file",
     [](const std::filesystem::path& folder) -> std::unique_ptr<InputSourceRegistry> {
       return std::make_unique<FileInputSourceRegistry>(folder / "data" / "input-sources.plist");
     }},
};

TEST(InputSourcesTests, RegisteredBundleIsListedDisabledUnderItsIdentifier) {
  for (const auto& kind : registryKinds) {
    SCOPED_TRACE(kind.name);
    TemporaryFolder folder;
    const auto registry = kind.make(folder.path());
    const auto first = makeBundle(folder.path() / "Yorune.app", identifier);
    const auto second = makeBundle(folder.path() / "Other.app", "com.example.Other");
    ASSERT_EQ(registry->registerInputSource(first), noErr);
    // The trailing slash must not reach the list: the expected entry holds the path without it.
    ASSERT_EQ(registry->registerInputSource(second.string() + "/"), noErr);

    const InputSource yorune{identifier, first, false};
    const InputSource other{"com.example.Other", second, false};
    EXPECT_EQ(registry->createInputSourceList({.bundleID = identifier}, true),
              std::vector<InputSource>{yorune});
    EXPECT_EQ(registry->createInputSourceList({}, true), (std::vector<InputSource>{yorune, other}));
    // Passing false leaves out disabled sources, and registration does not enable one, so the list
    // is empty although the source is known.
    EXPECT_EQ(registry->createInputSourceList({.bundleID = identifier}, false),
              std::vector<InputSource>{});
    // "com.example" is the beginning of both identifiers and still matches neither, because
    // identifiers are compared whole.
    EXPECT_EQ(registry->createInputSourceList({.bundleID = "com.example"}, true),
              std::vector<InputSource>{});
  }
}

TEST(InputSourcesTests, RegisteringAgainMovesTheSourceAndKeepsItsEnabledState) {
  TemporaryFolder folder;
  const auto moved = makeBundle(folder.path() / "New" / "Yorune.app", identifier);
  // The starting entry has another path and is enabled, so the result shows that registration
  // replaces the path, keeps the flag and adds no second entry.
  MemoryInputSourceRegistry registry({{identifier, folder.path() / "Old" / "Yorune.app", true}});
  ASSERT_EQ(registry.registerInputSource(moved), noErr);
  EXPECT_EQ(registry.sources(), std::vector<InputSource>({{identifier, moved, true}}));
}

TEST(InputSourcesTests, RefusesBundlesItCannotRegister) {
  TemporaryFolder folder;
  const auto root = folder.path();
  // Control characters are refused in identifiers and paths alike. They include 0x7F and the two
  // bytes C2 85, which are the UTF-8 form of the control character U+0085. A byte such as FF
  // cannot occur in valid UTF-8, so that path is refused as well.
  const struct {
    const char* name;
    std::filesystem::path url;
  } cases[] = {
      {"missing folder", root / "Missing.app"},
      {"empty path", {}},
      {"no identifier", makeBundle(root / "NoIdentifier.app", std::nullopt)},
      {"empty identifier", makeBundle(root / "EmptyIdentifier.app", "")},
      {"tab in identifier", makeBundle(root / "Tab.app", "com.example\tYorune")},
      {"line feed in identifier", makeBundle(root / "LineFeed.app", "com.example\nYorune")},
      {"delete in identifier", makeBundle(root / "Delete.app", "com.example\x7FYorune")},
      {"next line in identifier", makeBundle(root / "NextLine.app", "com.example\xC2\x85Yorune")},
      {"line feed in path", makeBundle(root / "Line\nFeed.app", identifier)},
      {"escape in path", makeBundle(root / "Esc\x1B[2J.app", identifier)},
      {"malformed UTF-8 in path", makeBundle(root / "Bad\xFF.app", identifier)},
  };
  for (const auto& kind : registryKinds) {
    for (const auto& testCase : cases) {
      SCOPED_TRACE(std::string(kind.name) + ": " + testCase.name);
      // A new registry for each row keeps the check for an empty list independent of the rows
      // before it.
      const auto registry = kind.make(root);
      EXPECT_EQ(registry->registerInputSource(testCase.url), paramErr);
      EXPECT_EQ(registry->createInputSourceList({}, true), std::vector<InputSource>{});
      // A refused bundle must leave no trace on disk, not even the folder that would hold the
      // registry file.
      EXPECT_FALSE(std::filesystem::exists(root / "data"));
    }
  }
}

TEST(InputSourcesTests, FileKeepsSourcesAcrossInstancesAndTextVerbatim) {
  TemporaryFolder folder;
  const auto file = folder.path() / "data" / "yorune" / "input-sources.plist";
  const auto url = makeBundle(folder.path() / "入力 & <Methods>" / "Yorune.app", "com.example.夜");
  // Writing and reading go through separate instances, so what the second one lists can have come
  // only from the file.
  ASSERT_EQ(FileInputSourceRegistry(file).registerInputSource(url), noErr);
  EXPECT_EQ(FileInputSourceRegistry(file).createInputSourceList({}, true),
            std::vector<InputSource>({{"com.example.夜", url, false}}));
  EXPECT_TRUE(testing::readFile(file).starts_with("<?xml"));
  // Only the file itself is left: the temporary one was renamed onto it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(InputSourcesTests, FileIsReplacedOnlyWhenSomethingChanged) {
  TemporaryFolder folder;
  const auto file = folder.path() / "input-sources.plist";
  const auto url = makeBundle(folder.path() / "Yorune.app", identifier);
  FileInputSourceRegistry registry(file);
  ASSERT_EQ(registry.registerInputSource(url), noErr);
  const auto bytes = testing::readFile(file);
  // The bytes would be equal after a needless rewrite as well. The inode tells them apart, as the
  // registry replaces its file by renaming a new one onto it.
  const auto before = inode(file);
  ASSERT_EQ(registry.registerInputSource(url), noErr);
  EXPECT_EQ(inode(file), before);
  EXPECT_EQ(testing::readFile(file), bytes);
}

TEST(InputSourcesTests, FileReadsEnabledStateAndBinaryForm) {
  TemporaryFolder folder;
  const auto file = folder.path() / "input-sources.plist";
  plist_t entry = plist_new_dict();
  plist_dict_set_item(entry, "bundleIdentifier", plist_new_string(identifier));
  plist_dict_set_item(entry, "bundleURL", plist_new_string("/Library/Input Methods/Yorune.app"));
  plist_dict_set_item(entry, "isEnabled", plist_new_bool(1));
  plist_t root = plist_new_array();
  // Appending hands the entry over to the array, as setting an item hands a value to its
  // dictionary. Freeing the root therefore frees the whole tree, and the entry must not be freed
  // separately.
  plist_array_append_item(root, entry);
  char* bytes = nullptr;
  std::uint32_t length = 0;
  plist_to_bin(root, &bytes, &length);
  plist_free(root);
  // The binary form can contain zero bytes, so the length has to travel with the pointer. The
  // buffer was allocated by libplist and is released only after the file is written.
  testing::writeFile(file, std::string_view(bytes, length));
  std::free(bytes);
  const InputSource expected{identifier, "/Library/Input Methods/Yorune.app", true};
  // Asking for enabled sources only makes the flag count: had isEnabled been read as false, the
  // list would be empty.
  EXPECT_EQ(FileInputSourceRegistry(file).createInputSourceList({.bundleID = identifier}, false),
            std::vector<InputSource>{expected});
}

TEST(InputSourcesTests, UnreadableFileIsNeitherListedNorOverwritten) {
  // A valid entry placed before a broken one. The expected result is no list at all, so one bad
  // entry rejects the whole file instead of being skipped.
  const std::string entry =
      "<dict><key>bundleIdentifier</key><string>a</string>"
      "<key>bundleURL</key><string>/a.app</string><key>isEnabled</key><false/></dict>";
  const auto document = [](const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">" + body + "</plist>";
  };
  const struct {
    const char* name;
    std::string contents;
  } cases[] = {
      {"not a property list", "input sources"},
      {"not an array", document("<dict/>")},
      {"entry not a dictionary", document("<array>" + entry + "<string>b</string></array>")},
      {"entry without isEnabled",
       document("<array><dict><key>bundleIdentifier</key><string>b</string>"
                "<key>bundleURL</key><string>/b.app</string></dict></array>")},
      {"relative bundle URL",
       document("<array><dict><key>bundleIdentifier</key><string>b</string>"
                "<key>bundleURL</key><string>b.app</string><key>isEnabled</key><true/></dict>"
                "</array>")},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    TemporaryFolder folder;
    const auto file = folder.path() / "input-sources.plist";
    testing::writeFile(file, testCase.contents);
    FileInputSourceRegistry registry(file);
    // An empty optional and not an empty list: treating the file as empty would let the next
    // registration replace content that was not understood.
    EXPECT_EQ(registry.createInputSourceList({}, true), std::nullopt);
    EXPECT_EQ(registry.registerInputSource(makeBundle(folder.path() / "Yorune.app", identifier)),
              ioErr);
    EXPECT_EQ(testing::readFile(file), testCase.contents);
  }
}

TEST(InputSourcesTests, FileThatCannotBeWrittenFailsWithStatus) {
  TemporaryFolder folder;
  // A regular file stands where the registry's folder would have to be, so the folder cannot be
  // created. This stops the write even for a user whom permission bits would not hold back.
  testing::writeFile(folder.path() / "blocked", "a file where the folder should be");
  const auto url = makeBundle(folder.path() / "Yorune.app", identifier);
  EXPECT_EQ(FileInputSourceRegistry(folder.path() / "blocked" / "input-sources.plist")
                .registerInputSource(url),
            ioErr);
  // An empty path stands for having no location at all; reading and registering both have to
  // report that.
  FileInputSourceRegistry nowhere({});
  EXPECT_EQ(nowhere.createInputSourceList({}, true), std::nullopt);
  EXPECT_EQ(nowhere.registerInputSource(url), ioErr);
}

// Restores an environment variable when it goes out of scope, including when a failed assertion
// leaves the test early. A variable that was unset before is unset again and not left as an empty
// string.
class EnvironmentVariable {
 public:
  // The name is kept as a pointer, so it must outlive the object; the string literals passed here
  // do. The value is copied, because later changes to the environment may invalidate what getenv
  // returned.
  explicit EnvironmentVariable(const char* name) : name_(name) {
    if (const char* value = std::getenv(name)) saved_ = value;
  }
  ~EnvironmentVariable() {
    if (saved_) {
      ::setenv(name_, saved_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // Null removes the variable, which is a different case from setting it to empty text.
  void set(const char* value) {
    if (value != nullptr) {
      ::setenv(name_, value, 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

TEST(InputSourcesTests, UserRegistryFileFollowsTheDataHome) {
  EnvironmentVariable dataHome("XDG_DATA_HOME");
  EnvironmentVariable home("HOME");
  home.set("/home/someone");
  // An absolute data home is used as it is. When it is unset, empty or relative, the file falls
  // back to ".local/share" under HOME, which is fixed above so that the expected paths do not
  // depend on the user.
  const struct {
    const char* dataHome;
    const char* file;
  } cases[] = {
      {"/data", "/data/yorune/input-sources.plist"},
      {nullptr, "/home/someone/.local/share/yorune/input-sources.plist"},
      {"", "/home/someone/.local/share/yorune/input-sources.plist"},
      {"relative/data", "/home/someone/.local/share/yorune/input-sources.plist"},
  };
  for (const auto& testCase : cases) {
    // A null pointer cannot be printed as text, so the row without a value gets a label.
    SCOPED_TRACE(testCase.dataHome != nullptr ? testCase.dataHome : "unset");
    dataHome.set(testCase.dataHome);
    EXPECT_EQ(FileInputSourceRegistry::userRegistryFile(), std::filesystem::path(testCase.file));
  }
}

TEST(InputSourcesTests, DescriptionShowsNoIdentifierOrPath) {
  std::ostringstream stream;
  stream << InputSource{"secret", "/secret.app", true};
  // The identifier "secret" appears only as its length, 6, and the path is left out, so a printed
  // source gives away neither.
  EXPECT_EQ(stream.str(), "InputSource(identifierLength: 6, isEnabled: true)");
}

}  // namespace
}  // namespace yorune::platform
