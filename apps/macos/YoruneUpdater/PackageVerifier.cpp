/*
 * Checks a downloaded package and installs it, each by running a system tool through
 * ProcessRunner::run and judging its exit status and output. PackageVerifier::verify compares the
 * file's SHA-256 first and asks spctl only when it matches; isTrusted then searches the output for
 * the notarization line and the wanted team's origin line. PackageInstaller::install checks
 * nothing about the package itself, so verify must have passed for the same path before. Failures
 * leave through fail, which throws.
 */
#include "YoruneUpdater/PackageVerifier.h"

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "YoruneDomain/Integrity/SHA256Digest.h"
#include "YoruneDomain/Support/Text.h"

#include "Platform/Await.h"
#include "YoruneUpdater/ProcessRunner.h"
#include "YoruneUpdater/UpdateClient.h"

#ifndef YORUNE_TEAM_IDENTIFIER
#error "YORUNE_TEAM_IDENTIFIER names the signing team; the build defines it (empty for none)"
#endif

namespace yorune::updater {

namespace {

class BuildCodeSignature final : public CodeSignature {
 public:
  std::optional<std::string> teamIdentifier() const override {
    const std::string_view team = YORUNE_TEAM_IDENTIFIER;
    if (team.empty()) return std::nullopt;
    return std::string(team);
  }
};

// Spaces and tabs: the white space that is not a line break.
bool isBlank(char32_t scalar) {
  return scalar == U'\t' ||
         (text::isWhiteSpace(scalar) && scalar != U'\n' && scalar != U'\v' && scalar != U'\f' &&
          scalar != U'\r' && scalar != 0x85 && scalar != 0x2028 && scalar != 0x2029);
}

// Cuts whole scalars off both ends and returns a view into `line`; a line of blanks alone gives an
// empty view.
std::string_view trimmed(std::string_view line) {
  std::size_t start = 0;
  while (start < line.size()) {
    std::size_t next = start;
    if (!isBlank(text::decodeScalar(line, next))) break;
    start = next;
  }
  std::size_t end = line.size();
  while (end > start) {
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte, since a blank may take
    // several bytes. For "a" followed by E3 80 80, `back` goes from 3 to 1, and a blank there sets
    // `end` to 1.
    std::size_t back = end - 1;
    while (back > start && (static_cast<unsigned char>(line[back]) & 0xC0) == 0x80) --back;
    std::size_t offset = back;
    if (!isBlank(text::decodeScalar(line, offset))) break;
    end = back;
  }
  return line.substr(start, end - start);
}

// The views point into `output`, which must outlive them. In "a\n\nb" the first newline yields "a"
// and moves `start` to 2; the second lies at `start`, so it yields nothing; "b" comes from the
// check after the loop.
std::vector<std::string_view> nonEmptyLines(std::string_view output) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (auto character = text::Characters(output).begin();
       character != text::Characters(output).end(); ++character) {
    if (!text::isNewline(*character)) continue;
    if (character.offset() > start)
      lines.push_back(output.substr(start, character.offset() - start));
    start = character.offset() + (*character).size();
  }
  if (start < output.size()) lines.push_back(output.substr(start));
  return lines;
}

}  // namespace

// Built on the first call and kept until the program exits, so the pointer a PackageVerifier keeps
// to it stays valid. A signature passed in by a caller must likewise outlive its verifier.
const CodeSignature& buildCodeSignature() {
  static const BuildCodeSignature signature;
  return signature;
}

PackageVerifier::PackageVerifier(platform::Logger logger)
    : PackageVerifier(std::move(logger), buildCodeSignature(), Tools()) {}

PackageVerifier::PackageVerifier(platform::Logger logger, const CodeSignature& signature,
                                 Tools tools)
    : logger(std::move(logger)), signature_(&signature), tools_(std::move(tools)) {}

std::optional<std::string> PackageVerifier::ownTeamIdentifier() const {
  return signature_->teamIdentifier();
}

std::string PackageVerifier::digest(const std::filesystem::path& file) {
  return platform::awaitBackground([&file] {
    // O_NOFOLLOW makes the open fail when the last path component is a link, which ends as
    // digestMismatch like any other unreadable file.
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) fail(UpdateFailure::digestMismatch);
    // Closes the descriptor on each way out, including when fail throws in the middle of the read.
    struct Closer {
      int descriptor;
      ~Closer() { ::close(descriptor); }
    } closer{descriptor};
    SHA256Digest sha256;
    std::vector<std::uint8_t> buffer(1 << 20);
    while (true) {
      const ssize_t count = ::read(descriptor, buffer.data(), buffer.size());
      // An interrupted read is repeated; any other error fails, so a partly read file never yields
      // a digest.
      if (count < 0) {
        if (errno == EINTR) continue;
        fail(UpdateFailure::digestMismatch);
      }
      if (count == 0) break;
      sha256.update(std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(count)));
    }
    return sha256.finalizeHex();
  });
}

void PackageVerifier::verify(const std::filesystem::path& package, std::string_view sha256,
                             std::string_view team) const {
  // A plain text comparison with lowercase digits: a `sha256` in uppercase never matches.
  if (digest(package) != sha256) fail(UpdateFailure::digestMismatch);
  // -vv makes spctl print the source= and origin= lines that isTrusted looks for.
  const std::vector<std::string> arguments{"--assess", "--type", "install", "-vv",
                                           package.string()};
  const auto outcome = ProcessRunner::run(tools_.spctl, arguments, tools_.timeout);
  if (!outcome) fail(UpdateFailure::signature);
  // Exit status 0 says only that the system accepts the package, not whose it is, so the output
  // must also name the team. A tool stopped at its limit may still exit with 0, hence the separate
  // timedOut test.
  if (outcome->status == 0 && !outcome->timedOut && isTrusted(outcome->output, team)) return;
  logger.log("配布物の署名を確かめられませんでした: status=%{public}d timedOut=%{bool,public}d",
             outcome->status, outcome->timedOut);
  fail(UpdateFailure::signature);
}

bool PackageVerifier::isTrusted(std::string_view spctlOutput, std::string_view team) {
  bool notarized = false;
  bool fromTeam = false;
  // The parentheses force a match of the whole identifier: for team "AB12" a line ending in
  // "(XAB12)" does not pass.
  const std::string suffix = "(" + std::string(team) + ")";
  for (const std::string_view raw : nonEmptyLines(spctlOutput)) {
    const std::string_view line = trimmed(raw);
    if (text::canonicallyEqual(line, "source=Notarized Developer ID")) notarized = true;
    if (text::hasPrefix(line, "origin=Developer ID Installer: ") && text::hasSuffix(line, suffix)) {
      fromTeam = true;
    }
  }
  return notarized && fromTeam;
}

PackageInstaller::PackageInstaller(platform::Logger logger)
    : PackageInstaller(std::move(logger), Tools()) {}

PackageInstaller::PackageInstaller(platform::Logger logger, Tools tools)
    : logger(std::move(logger)), tools_(std::move(tools)) {}

// Each -e adds one line of the script, and what follows them reaches its run handler as argv. The
// path is therefore item 1, and quoted form turns /tmp/a b.pkg into '/tmp/a b.pkg' before the
// shell sees it.
std::array<std::string, 7> PackageInstaller::arguments(const std::filesystem::path& package) {
  return {"-e",
          "on run argv",
          "-e",
          "do shell script \"/usr/sbin/installer -pkg \" & quoted form of (item 1 of argv) & \" "
          "-target /\" with administrator privileges",
          "-e",
          "end run",
          package.string()};
}

void PackageInstaller::install(const std::filesystem::path& package) const {
  const auto arguments = PackageInstaller::arguments(package);
  const auto outcome = ProcessRunner::run(tools_.osascript, arguments, tools_.timeout);
  if (!outcome) fail(UpdateFailure::installFailed);
  if (outcome->status == 0 && !outcome->timedOut) return;
  // AppleScript reports a dismissed dialog as error -128. Tested before the logging, so a user's
  // refusal is not recorded as an error.
  if (outcome->output.find("(-128)") != std::string::npos) fail(UpdateFailure::cancelled);
  logger.error("インストールに失敗しました: status=%{public}d timedOut=%{bool,public}d",
               outcome->status, outcome->timedOut);
  fail(UpdateFailure::installFailed);
}

}  // namespace yorune::updater
