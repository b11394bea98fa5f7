/*
 * Feeds a repeatable corpus of intact and damaged settings files to the settings decoder and
 * checks one property on each input. The seeds are whole texts, from which truncated, altered and
 * spliced copies are derived with one shared pseudo-random sequence. The property check accepts
 * the two documented failures and, for bytes that decode, requires that writing and reading again
 * change nothing; an exception of another kind escapes it and fails the test.
 */
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Sync/SettingsCoding.h"

#include "Settings/KeymapTestSupport.h"
#include "SettingsFixture.h"
#include "Sync/OlderKeymaps.h"
#include "Sync/SettingsCodingProperty.h"

namespace yorune {
namespace {

using keymaptest::bind;
using S = KeymapState;
using C = KeymapCommand;

/// A fixed sequence of pseudo-random numbers, so that every run tries the same inputs.
class Sequence {
 public:
  // The bound is a divisor and must not be zero. The state wraps modulo 2^64, and the low bits of
  // such a generator repeat after short periods, so the shift keeps only the upper 31.
  std::size_t below(std::size_t bound) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::size_t>((state_ >> 33) % bound);
  }

 private:
  std::uint64_t state_ = 0x5EED;
};

std::string nestedText(std::size_t levels) {
  return std::string(levels, '[') + "1" + std::string(levels, ']');
}

/// Settings files of every version, with a small customised keymap, legacy key settings, macros
/// and members of every kind, the default and the full settings written whole, and deep
/// nesting.
std::vector<std::string> seeds() {
  const Keymap small(
      {bind(S::converting, "Ctrl Tab", C::associate),
       bind(S::converting, "Tab", C::nextUncertainSegment), bind(S::idle, "F1", C::commit)},
      {JSONValue::string("unreadable"), JSONValue::object({{"state", JSONValue::string("idle")}})});
  const JSONValue legacyKeys = JSONValue::parse(
      R"({"commands":{"nextSegment":[{"key":{"character":{"_0":"N"}},"shift":true,)"
      R"("control":false,"option":false}],"nextCandidate":[]}})");
  std::vector<std::string> files{"{}", R"({"keymap":[]})", R"({"schemaVersion":25.5})"};
  // Migration ends at version 21, so 22 is read as a file newer than this schema.
  for (int version = 1; version <= 22; ++version) {
    SettingsObject object{
        {"schemaVersion", JSONValue::number(version)},
        {"keymap", small.encode()},
        {"macros", JSONValue::array({JSONValue::object({{"id", JSONValue::string("x")}}),
                                     JSONValue::number(3)})},
        {"listCandidatesPerPage", JSONValue::number(5.0)},
        {"liveConversionDelay", JSONValue::number(0.25)},
        {"inputStyle", JSONValue::string("kana")},
        {"englishTerms", JSONValue::array({JSONValue::string("term"), JSONValue::null()})},
        {"unknown", JSONValue::object({{"é", JSONValue::boolean(false)}})},
    };
    if (version <= 3) {
      object.emplace("conversionKeys", legacyKeys);
      object.emplace("modeKeys", JSONValue::object({{"henkan", JSONValue::string("toggle")}}));
    }
    files.push_back(JSONValue::object(std::move(object)).compactText());
  }
  files.push_back(
      JSONValue::object({{"schemaVersion", JSONValue::number(4)},
                         {"keymap", keymaptest::atSchema(KeymapPreset::standard, 4).encode()}})
          .prettyText());
  files.push_back(SettingsCoding::encode(Settings()));
  files.push_back(bench::fullSettingsText());
  // The enclosing object adds one level and the keymap array another, so both forms nest levels +
  // 1 deep: 511, 512 and 513, on either side of the parser's limit of 512.
  for (std::size_t levels : {510, 511, 512}) {
    files.push_back("{\"deep\":" + nestedText(levels) + "}");
    files.push_back("{\"keymap\":[" + nestedText(levels - 1) + "]}");
  }
  files.push_back(std::string(100000, '['));
  return files;
}

// JSON punctuation, parts of numbers and escapes, and bytes that can break a text: a NUL, the lead
// bytes C3 and E3, which need continuation bytes after them, and FF, which UTF-8 never uses.
constexpr char kBytes[] = {'{', '}',  '[', ']', '"', ',',  ':',    '0',    '-',    'e',
                           '.', '\\', ' ', 'n', 't', '\0', '\x7F', '\xC3', '\xE3', '\xFF'};

/// The seeds, their truncations, their copies with bytes replaced, and splices of two seeds.
std::vector<std::string> corpus() {
  const std::vector<std::string> files = seeds();
  Sequence random;
  // The variants go into a separate vector because the loop holds references into the seeds, which
  // growing that vector could invalidate.
  std::vector<std::string> inputs = files;
  for (const std::string& seed : files) {
    // A long seed gets 8 variants instead of 27, which limits the bytes the test has to parse.
    const bool large = seed.size() > 4000;
    // No seed is empty, so the bound is never zero; the cut is always shorter than its seed and
    // may be empty.
    for (int i = 0; i < (large ? 3 : 8); ++i)
      inputs.push_back(seed.substr(0, random.below(seed.size())));
    for (int i = 0; i < (large ? 4 : 16); ++i) {
      std::string flipped = seed;
      for (std::size_t n = 1 + random.below(3); n > 0; --n) {
        flipped[random.below(flipped.size())] = kBytes[random.below(std::size(kBytes))];
      }
      inputs.push_back(std::move(flipped));
    }
    for (int i = 0; i < (large ? 1 : 3); ++i) {
      const std::string& other = files[random.below(files.size())];
      inputs.push_back(seed.substr(0, random.below(seed.size())) +
                       other.substr(random.below(other.size())));
    }
  }
  return inputs;
}

TEST(SettingsCodingFuzzTests, AnyBytesReadOrFailAsDocumentedAndReadSettingsAreAFixedPoint) {
  const std::vector<std::string> inputs = corpus();
  std::size_t read = 0;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    SCOPED_TRACE("input " + std::to_string(i) + " of " + std::to_string(inputs.size()));
    bool decoded = false;
    const auto violation = test::settingsCodingViolation(inputs[i], &decoded);
    // The message is evaluated only when the expectation fails, so an empty optional is never
    // dereferenced.
    EXPECT_FALSE(violation.has_value()) << *violation;
    if (decoded) ++read;
  }
  // The mutations must leave enough files readable for the round trip to be tried.
  EXPECT_GT(read, inputs.size() / 8);
}

}  // namespace
}  // namespace yorune
