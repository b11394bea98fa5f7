/*
 * Checks the two steps that follow an update's download: verifying the package and installing it.
 * Small shell scripts take the place of the system tools, so each case picks an exit status, an
 * output or an endless run, and a fixed signature supplies the team. A case then compares the
 * failure code, the log record and, for verification, whether the accepting script was reached.
 * Scripts and packages live in the folder of a StandInTools object, which must outlive the cases
 * using them.
 */
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Integrity/SHA256Digest.h"

#include "Platform/Logger.h"
#include "UpdaterFakes.h"
#include "YoruneUpdater/PackageVerifier.h"
#include "YoruneUpdater/UpdateClient.h"

namespace yorune::updater {
namespace {

using testing::FixedSignature;
using testing::StandInTools;

constexpr const char* kTeam = "TEAM123456";
constexpr const char* kEmptyDigest =
    "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

// Turns the outcome into a value a table can hold: nullopt when the body returns, otherwise the
// code of its UpdateError. Other exception types pass through and fail the test.
template <class Body>
std::optional<UpdateFailure> failureOf(Body&& body) {
  try {
    body();
  } catch (const UpdateError& error) {
    return error.code();
  }
  return std::nullopt;
}

TEST(PackageVerifierTests, TrustsOnlyANotarisedInstallerOfTheSameTeam) {
  const std::string source = "source=Notarized Developer ID";
  const std::string origin = "origin=Developer ID Installer: Yorune Maker (TEAM123456)";
  // Trust needs both a source line and an origin line, each matching as a whole once outer spaces
  // and tabs are trimmed. CRLF, a vertical tab and U+2028 separate lines just as a newline does.
  // The team is compared with case, so "team123456" fails, and so do an Application certificate,
  // extra text around a line, or both entries joined by a space.
  const struct {
    std::string output;
    std::string team;
    bool trusted;
  } cases[] = {
      {"/p.pkg: accepted\n" + source + "\n" + origin + "\n", kTeam, true},
      {origin + "\r\n" + source, kTeam, true},
      {"  \t" + source + " \t\n\t" + origin + "  ", kTeam, true},
      {source + "\u2028" + origin, kTeam, true},
      {source + "\v" + origin, kTeam, true},
      {source + "\n" + origin, "team123456", false},
      {source + "\n" + origin, "OTHER12345", false},
      {source + "\norigin=Developer ID Application: Yorune Maker (TEAM123456)", kTeam, false},
      {source + "\n x" + origin, kTeam, false},
      {origin, kTeam, false},
      {source, kTeam, false},
      {"source=Notarized Developer ID (extra)\n" + origin, kTeam, false},
      {source + " " + origin, kTeam, false},
      {"", kTeam, false},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.output);
    EXPECT_EQ(PackageVerifier::isTrusted(testCase.output, testCase.team), testCase.trusted);
  }
}

TEST(PackageVerifierTests, VerifiesTheDigestFirstThenTheAssessment) {
  StandInTools tools;
  // The space and the apostrophe in the name would break a path that was pasted unquoted into a
  // command.
  const auto package = tools.path() / "Yorune 1.2.0's.pkg";
  platform::testing::writeFile(package, "package bytes");
  const std::string digest = SHA256Digest::hex(std::string_view("package bytes"));
  const auto ran = tools.trace("spctl ran");
  // Touches a file before it accepts, which later proves that the assessment was started.
  const auto accepting = tools.script(
      "accepting", "touch \"" + ran.string() + "\"\n" + testing::acceptingSpctl(kTeam));
  const auto three = tools.script("three", "echo rejected >&2; exit 3");
  const auto otherTeam = tools.script("other", testing::acceptingSpctl("OTHER12345"));
  // Never ends by itself, so only the verifier's time limit can finish it.
  const auto forever = tools.script("forever", "while :; do sleep 0.1; done");
  platform::testing::writeFile(tools.trace("empty.pkg"), "");
  // The link leads to the good package, so following it would yield the right digest. The expected
  // mismatch shows that the link itself is refused.
  std::filesystem::create_symlink(package, tools.trace("link.pkg"));

  const std::string line = "配布物の署名を確かめられませんでした: ";
  // In this table spctlRuns refers to the file left by the accepting script. Cases with another
  // script therefore say false even though that script ran. A digest failure logs nothing, and
  // neither does a tool that is absent, while a rejected assessment leaves one notice with its
  // status.
  const struct {
    const char* name;
    std::filesystem::path package;
    std::string digest;
    std::filesystem::path spctl;
    double limit;
    std::optional<UpdateFailure> expected;
    std::optional<std::string> logged;
    bool spctlRuns;
  } cases[] = {
      {"accepted", package, digest, accepting, 10, std::nullopt, std::nullopt, true},
      {"wrong digest", package, kEmptyDigest, accepting, 10, UpdateFailure::digestMismatch,
       std::nullopt, false},
      {"uppercase digest", package, "", accepting, 10, UpdateFailure::digestMismatch, std::nullopt,
       false},
      {"empty file", tools.trace("empty.pkg"), kEmptyDigest, accepting, 10, std::nullopt,
       std::nullopt, true},
      {"empty file, other digest", tools.trace("empty.pkg"), digest, accepting, 10,
       UpdateFailure::digestMismatch, std::nullopt, false},
      {"missing file", tools.trace("missing.pkg"), digest, accepting, 10,
       UpdateFailure::digestMismatch, std::nullopt, false},
      {"link not followed", tools.trace("link.pkg"), digest, accepting, 10,
       UpdateFailure::digestMismatch, std::nullopt, false},
      {"assessment exits 3", package, digest, three, 10, UpdateFailure::signature,
       line + "status=3 timedOut=false", false},
      {"another team", package, digest, otherTeam, 10, UpdateFailure::signature,
       line + "status=0 timedOut=false", false},
      {"assessment past its limit", package, digest, forever, 1, UpdateFailure::signature,
       line + "status=15 timedOut=true", false},
      {"no assessment tool", package, digest, tools.trace("none"), 10, UpdateFailure::signature,
       std::nullopt, false},
  };
  // Built from the real digest because the table cannot hold it. An empty digest in a case selects
  // this form, which must be refused: the comparison respects case.
  std::string upper = digest;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    // Clears the mark of an earlier case, which would otherwise count as a run of this one.
    std::filesystem::remove(ran);
    platform::MemoryLogSink log;
    const FixedSignature signature(kTeam);
    const PackageVerifier verifier(platform::Logger("s", "update", log), signature,
                                   {.spctl = testCase.spctl, .timeout = testCase.limit});
    const std::string expected = testCase.digest.empty() ? upper : testCase.digest;
    // The package is checked before the assessment, so a wrong digest must leave no mark even
    // though the accepting script would have approved it.
    EXPECT_EQ(failureOf([&] { verifier.verify(testCase.package, expected, kTeam); }),
              testCase.expected);
    EXPECT_EQ(std::filesystem::exists(ran), testCase.spctlRuns);
    if (testCase.logged) {
      ASSERT_EQ(log.records().size(), 1u);
      EXPECT_EQ(log.records()[0].message, *testCase.logged);
      EXPECT_EQ(log.records()[0].level, platform::LogLevel::notice);
    } else {
      EXPECT_TRUE(log.records().empty());
    }
  }
}

TEST(PackageVerifierTests, TeamComesFromTheSignatureAndTheBuildHasNone) {
  platform::MemoryLogSink log;
  const FixedSignature signed_(kTeam);
  EXPECT_EQ(PackageVerifier(platform::Logger("s", "update", log), signed_, {}).ownTeamIdentifier(),
            kTeam);
  // Without a signature argument the verifier looks at the running test program, which is expected
  // to have no team.
  EXPECT_EQ(PackageVerifier(platform::Logger("s", "update", log)).ownTeamIdentifier(),
            std::nullopt);
}

TEST(PackageInstallerTests, PassesThePathOnlyAsTheLastArgumentAndMapsTheOutcome) {
  StandInTools tools;
  const auto package = tools.path() / "Yorune 1.2.0's.pkg";
  const auto recorded = tools.trace("arguments");
  // Writes each argument on its own line. The quoted "$@" keeps a path with spaces as one
  // argument, so a split path would show up as extra lines.
  const auto recording = tools.script(
      "recording", "for argument in \"$@\"; do printf '%s\\n' \"$argument\"; done > \"" +
                       recorded.string() + "\"");
  // Exits with 1 just like the failing script below, so only the text on standard error can tell a
  // dismissed request from a failed installation.
  const auto cancelled =
      tools.script("cancelled", "echo 'execution error: User canceled. (-128)' >&2; exit 1");
  const auto failing = tools.script("failing", "echo 'installer: failed' >&2; exit 1");
  const auto forever = tools.script("forever", "while :; do sleep 0.1; done");
  // A dismissed request is the user's choice and leaves no record, while a failed or overlong run
  // logs one error. An absent script runner reports a failed installation but logs nothing.
  const struct {
    const char* name;
    std::filesystem::path osascript;
    double limit;
    std::optional<UpdateFailure> expected;
    std::optional<std::string> logged;
  } cases[] = {
      {"installed", recording, 10, std::nullopt, std::nullopt},
      {"password request dismissed", cancelled, 10, UpdateFailure::cancelled, std::nullopt},
      {"installer failed", failing, 10, UpdateFailure::installFailed,
       "インストールに失敗しました: status=1 timedOut=false"},
      {"past its limit", forever, 1, UpdateFailure::installFailed,
       "インストールに失敗しました: status=15 timedOut=true"},
      {"no script runner", tools.trace("none"), 10, UpdateFailure::installFailed, std::nullopt},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    platform::MemoryLogSink log;
    const PackageInstaller installer(platform::Logger("s", "update", log),
                                     {.osascript = testCase.osascript, .timeout = testCase.limit});
    EXPECT_EQ(failureOf([&] { installer.install(package); }), testCase.expected);
    if (testCase.logged) {
      ASSERT_EQ(log.records().size(), 1u);
      EXPECT_EQ(log.records()[0].message, *testCase.logged);
      EXPECT_EQ(log.records()[0].level, platform::LogLevel::error);
    } else {
      EXPECT_TRUE(log.records().empty());
    }
  }
  // Only the first case writes this file, so it can be read after the loop. The script text is
  // fixed and the path arrives separately as the last argument. "quoted form of" then quotes it
  // for the shell, so the space and apostrophe stay part of one file name.
  EXPECT_EQ(platform::testing::readFile(recorded),
            "-e\non run argv\n-e\ndo shell script \"/usr/sbin/installer -pkg \" & quoted form of "
            "(item 1 of argv) & \" -target /\" with administrator privileges\n-e\nend run\n" +
                package.string() + "\n");
}

}  // namespace
}  // namespace yorune::updater
