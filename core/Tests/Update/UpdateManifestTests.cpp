/*
 * Pins how an update manifest is read from JSON and how a package address and release notes are
 * then taken from it. Decoding enforces size, syntax and types and sorts the release history, but
 * it keeps paths and digests as written. Those are judged later by package(), which returns
 * nothing unless path, digest and base folder all pass. For this reason the decoding tests go
 * through decodeError or decode, while the package tests build manifests directly with
 * manifestWith and vary one part at a time.
 */
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Update/UpdateManifest.h"

namespace yorune {
namespace {

constexpr std::string_view kDigest =
    "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
constexpr std::string_view kBase = "https://updates.example.com/yorune/packages/";

// Turns the outcome of decoding into a comparable value: the error code on refusal, nullopt on
// success. An exception of another type is not caught and fails the calling test.
std::optional<UpdateManifestError> decodeError(std::string_view data) {
  try {
    UpdateManifest::decode(data);
  } catch (const CodedError<UpdateManifestError>& error) {
    return error.code();
  }
  return std::nullopt;
}

// Fills in macos only, so asking the result for a windows package finds no entry. The manifest
// version is fixed at 1.2.0, whatever version the path names.
UpdateManifest manifestWith(std::string path, std::string digest) {
  return UpdateManifest{.version = {1, 2, 0},
                        .files = {{"macos", std::move(path)}},
                        .sha256 = {{"macos", std::move(digest)}},
                        .releases = {}};
}

TEST(ReleaseVersionTests, ParsesOnlyThreeShortAsciiNumbers) {
  // Each part takes one to nine digits: 999999999 passes and the ten-digit 1234567890 is refused.
  // Leading zeros are accepted but not kept, so 007.08.9 prints as 7.8.9. Signs, surrounding
  // whitespace, suffixes and non-ASCII digits are refused.
  const struct {
    std::string_view text;
    std::optional<ReleaseVersion> expected;
  } cases[] = {
      {"1.2.3", ReleaseVersion{1, 2, 3}},
      {"0.0.0", ReleaseVersion{0, 0, 0}},
      {"999999999.999999999.999999999", ReleaseVersion{999999999, 999999999, 999999999}},
      {"007.08.9", ReleaseVersion{7, 8, 9}},
      {"v1.2.3", std::nullopt},
      {" 1.2.3", std::nullopt},
      {"1.2.3\n", std::nullopt},
      {"+1.2.3", std::nullopt},
      {"1.-2.3", std::nullopt},
      {"\xEF\xBC\x91.2.3", std::nullopt},  // fullwidth one
      {"1.2", std::nullopt},
      {"1.2.3.4", std::nullopt},
      {"1..3", std::nullopt},
      {"1.2.", std::nullopt},
      {"1.2.3-beta", std::nullopt},
      {"1234567890.0.0", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.text);
    EXPECT_EQ(ReleaseVersion::from(testCase.text), testCase.expected);
  }
  EXPECT_EQ(ReleaseVersion::from("007.08.9")->description(), "7.8.9");
}

TEST(ReleaseVersionTests, OrdersFieldByFieldAndHashesEqualValuesAlike) {
  // Fields compare as numbers; as text, 1.10.0 would sort before 1.9.9. The extra parentheses keep
  // the macro from splitting its arguments at the commas inside the braces.
  EXPECT_LT((ReleaseVersion{1, 9, 9}), (ReleaseVersion{1, 10, 0}));
  EXPECT_LT((ReleaseVersion{1, 99, 99}), (ReleaseVersion{2, 0, 0}));
  EXPECT_LT((ReleaseVersion{1, 2, 3}), (ReleaseVersion{1, 2, 4}));
  EXPECT_GE((ReleaseVersion{1, 2, 3}), (ReleaseVersion{1, 2, 3}));
  // The repeated 1.2.3 collapses into one element, which needs equal values to give equal hashes.
  const std::unordered_set<ReleaseVersion> versions{{1, 2, 3}, {1, 2, 3}, {3, 2, 1}};
  EXPECT_EQ(versions.size(), 2u);
}

TEST(UpdatePlatformTests, RawValuesAreTheCaseNames) {
  EXPECT_EQ(name(UpdatePlatform::macos), "macos");
  EXPECT_EQ(parse<UpdatePlatform>("windows"), UpdatePlatform::windows);
  EXPECT_EQ(parse<UpdatePlatform>("macOS"), std::nullopt);
}

TEST(UpdateManifestTests, DecodesAndSortsReleasesNewestFirstKeepingTies) {
  // The entry with version "1.1" is dropped without failing the manifest. The two 1.2.0 entries
  // stay in file order, A before B, although 1.0.0 came first in the input.
  const auto manifest = UpdateManifest::decode(R"({
    "version": "1.2.0", "extra": true,
    "files": {"macos": "v1.2.0/Yorune-1.2.0.pkg"},
    "sha256": {"macos": "ABC"},
    "releases": [
      {"version": "1.0.0", "date": "d0", "notes": "n0"},
      {"version": "1.2.0", "date": "A", "notes": "n1", "unknown": 1},
      {"version": "1.1", "date": "bad", "notes": "dropped"},
      {"version": "1.1.0", "date": "d2", "notes": "n2"},
      {"version": "1.2.0", "date": "B", "notes": "n3"}
    ]})");
  EXPECT_EQ(manifest.version, (ReleaseVersion{1, 2, 0}));
  EXPECT_EQ(manifest.files.at("macos"), "v1.2.0/Yorune-1.2.0.pkg");
  // Not a usable digest, yet decoding keeps it unchanged.
  EXPECT_EQ(manifest.sha256.at("macos"), "ABC");
  const std::vector<ReleaseNote> expected{{{1, 2, 0}, "A", "n1"},
                                          {{1, 2, 0}, "B", "n3"},
                                          {{1, 1, 0}, "d2", "n2"},
                                          {{1, 0, 0}, "d0", "n0"}};
  EXPECT_EQ(manifest.releases, expected);
}

TEST(UpdateManifestTests, ShuffledHistoryComesOutAsAStableSortWould) {
  std::vector<ReleaseNote> expected;
  std::string releases;
  std::uint32_t seed = 7;
  for (int i = 0; i < 300; ++i) {
    // Unsigned arithmetic wraps, so the sequence is the same on every run. The first step gives
    // 3429651764, which yields version 1.2.0.
    seed = seed * 1103515245u + 12345u;
    // Only 3 × 3 × 2 = 18 versions are possible for 300 entries, so ties are certain. The index
    // stored as the date makes any reordering among equal versions visible.
    const ReleaseVersion version{(seed >> 8) % 3, (seed >> 12) % 3, (seed >> 16) % 2};
    expected.push_back({version, std::to_string(i), "n"});
    releases += std::string(i > 0 ? "," : "") + R"({"version": ")" + version.description() +
                R"(", "date": ")" + std::to_string(i) + R"(", "notes": "n"})";
  }
  std::stable_sort(
      expected.begin(), expected.end(),
      [](const ReleaseNote& a, const ReleaseNote& b) { return a.version > b.version; });
  const auto manifest = UpdateManifest::decode(
      R"({"version": "3.0.0", "files": {}, "releases": [)" + releases + "]}");
  EXPECT_EQ(manifest.releases, expected);
}

TEST(UpdateManifestTests, AbsentOrNullOptionalKeysAreEmpty) {
  // A null sha256 or releases counts as absent, whereas a null files is refused in the test below.
  for (const std::string_view data : {R"({"version": "1.0.0", "files": {}})",
                                      R"({"version": "1.0.0", "files": {}, "sha256": null,
                                          "releases": null})"}) {
    SCOPED_TRACE(data);
    const auto manifest = UpdateManifest::decode(data);
    EXPECT_TRUE(manifest.sha256.empty());
    EXPECT_TRUE(manifest.releases.empty());
  }
  const auto withoutDigests =
      UpdateManifest::decode(R"({"version": "1.0.0", "files": {"macos": "v1.0.0/a.pkg"}})");
  // The path is well formed; the missing digest alone withholds the package.
  EXPECT_EQ(withoutDigests.package(UpdatePlatform::macos, kBase), std::nullopt);
  EXPECT_EQ(withoutDigests.package(UpdatePlatform::windows, kBase), std::nullopt);
}

TEST(UpdateManifestTests, RefusesWhatIsNotAManifest) {
  // A bad version string is fatal for the manifest itself but not for a release entry. Missing or
  // wrongly typed fields in an entry are fatal too: the entry with version "1" and notes 2 is
  // refused, not dropped. The last case holds a byte that is not valid UTF-8.
  const std::string_view cases[] = {
      "",
      "not json",
      "[]",
      R"({"version": "1.0.0", "files": {}} trailing)",
      R"({"files": {}})",
      R"({"version": "1.0", "files": {}})",
      R"({"version": 1, "files": {}})",
      R"({"version": "1.0.0"})",
      R"({"version": "1.0.0", "files": null})",
      R"({"version": "1.0.0", "files": {"macos": 3}})",
      R"({"version": "1.0.0", "files": {}, "sha256": []})",
      R"({"version": "1.0.0", "files": {}, "releases": {}})",
      R"({"version": "1.0.0", "files": {}, "releases": [{"version": "1.0.0", "date": "d"}]})",
      R"({"version": "1.0.0", "files": {}, "releases": [{"version": "1", "date": "d", "notes": 2}]})",
      R"({"version": "1.0.0", "files": {}, "releases": [null]})",
      "{\"version\": \"1.0.0\", \"files\": {\"macos\": \"\xFF\"}}",
  };
  for (const auto data : cases) {
    SCOPED_TRACE(data);
    EXPECT_EQ(decodeError(data), UpdateManifestError::unreadable);
  }
}

TEST(UpdateManifestTests, SizeLimitIsCheckedBeforeParsing) {
  std::string data = R"({"version": "1.0.0", "files": {}})";
  // 262144 bytes is the largest size accepted. Trailing spaces are legal JSON whitespace, so the
  // padding changes the length and nothing else.
  data.resize(262144, ' ');
  EXPECT_EQ(decodeError(data), std::nullopt);
  data.push_back(' ');
  EXPECT_EQ(decodeError(data), UpdateManifestError::tooLarge);
  // This text is not JSON either, so getting tooLarge and not unreadable shows that the size is
  // checked first.
  EXPECT_EQ(decodeError(std::string(262145, 'x')), UpdateManifestError::tooLarge);
}

TEST(UpdateManifestTests, PackageNeedsAVersionedPathAHexDigestAndASecureFolder) {
  const std::string upper("0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF");
  const auto package =
      manifestWith("v2.1.0/Setup-2.1.0.pkg", upper).package(UpdatePlatform::macos, kBase);
  ASSERT_TRUE(package);
  EXPECT_EQ(package->url, std::string(kBase) + "v2.1.0/Setup-2.1.0.pkg");
  EXPECT_EQ(package->fileName, "Setup-2.1.0.pkg");
  // The digest was given in upper case and comes back in lower case. The path's 2.1.0 also differs
  // from the manifest's 1.2.0, so the two are not required to match.
  EXPECT_EQ(package->sha256, kDigest);

  // The accepted form is a lowercase v with a three-part version, one slash, then a file name. The
  // name may not be empty or start with a dot, underscore or hyphen, and spaces, non-ASCII letters
  // and "?" are refused.
  const std::string_view badPaths[] = {
      "2.1.0/a.pkg",  "V2.1.0/a.pkg", "v2.1/a.pkg", "/v2.1.0/a.pkg", "v2.1.0/x/a.pkg",
      "v2.1.0/",      "v2.1.0/.pkg",  "v2.1.0/_a",  "v2.1.0/-a",     "v2.1.0/a b.pkg",
      "v2.1.0/é.pkg", "v2.1.0/..",    "../a.pkg",   "v2.1.0",        "v2.1.0/a.pkg?x",
  };
  for (const auto path : badPaths) {
    SCOPED_TRACE(path);
    EXPECT_EQ(
        manifestWith(std::string(path), std::string(kDigest)).package(UpdatePlatform::macos, kBase),
        std::nullopt);
  }
  // These have 63 digits, 65 digits, 64 characters ending in a non-hex "g", and none at all. The
  // third has the right length, so only the character check can refuse it.
  const std::string badDigests[] = {std::string(kDigest.substr(1)), std::string(kDigest) + "0",
                                    std::string(kDigest.substr(1)) + "g", ""};
  for (const auto& digest : badDigests) {
    SCOPED_TRACE(digest);
    EXPECT_EQ(manifestWith("v1.0.0/a.pkg", digest).package(UpdatePlatform::macos, kBase),
              std::nullopt);
  }
  // The base is joined directly in front of the path, hence the required final slash. The scheme
  // must be lowercase https, the host non-empty, the port numeric, and percent escapes complete.
  const std::string_view baseCases[] = {
      "https://updates.example.com/yorune/packages",  // no final "/"
      "http://updates.example.com/",
      "HTTPS://updates.example.com/",
      "ftp://updates.example.com/",
      "https:///",
      "https://host name/",
      "https://host/%zz/",
      "https://host:8a/",
      "https://host/\xE3\x81\x82/",
  };
  const auto valid = manifestWith("v1.0.0/a.pkg", std::string(kDigest));
  for (const auto base : baseCases) {
    SCOPED_TRACE(base);
    EXPECT_EQ(valid.package(UpdatePlatform::macos, base), std::nullopt);
  }
  // Ports, escaped spaces, bracketed IPv6 hosts and user names are all accepted.
  for (const std::string_view base :
       {"https://127.0.0.1:8443/", "https://host/a%20b/", "https://[::1]/p/", "https://u@h:1/"}) {
    SCOPED_TRACE(base);
    EXPECT_TRUE(valid.package(UpdatePlatform::macos, base));
  }
  EXPECT_EQ(valid.package(UpdatePlatform::windows, kBase), std::nullopt);
}

TEST(UpdateManifestTests, NotesNewerThanTheInstalledVersionUpToTheManifestsOwn) {
  UpdateManifest manifest = manifestWith("v1.2.0/a.pkg", std::string(kDigest));
  // Set directly, without the sorting done in decode, so the list is already written newest first.
  manifest.releases = {{{1, 3, 0}, "", "future"},
                       {{1, 2, 0}, "", "b"},
                       {{1, 1, 0}, "", "a"},
                       {{1, 0, 0}, "", "old"}};
  const std::vector<ReleaseNote> expected{{{1, 2, 0}, "", "b"}, {{1, 1, 0}, "", "a"}};
  // The installed version is excluded and the manifest's own is included: from 1.0.0 to 1.2.0 this
  // keeps 1.2.0 and 1.1.0 and leaves out 1.3.0. When both ends are 1.2.0 nothing remains.
  EXPECT_EQ(manifest.notes({1, 0, 0}), expected);
  EXPECT_TRUE(manifest.notes({1, 2, 0}).empty());
}

}  // namespace
}  // namespace yorune
