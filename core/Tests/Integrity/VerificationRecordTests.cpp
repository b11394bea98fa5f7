/*
 * Tests the data that lets an earlier file verification be recognised again. FileStamp::digest
 * turns a list of named stamps into one SHA-256 value by sorting on the name and hashing a line
 * for each stamp. VerificationRecord stores entries by key together with a format number and an
 * app version. decode accepts a record of another format, and entriesFor then withholds its
 * entries, so callers get their entries through that check.
 */
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Integrity/SHA256Digest.h"
#include "YoruneDomain/Integrity/VerificationRecord.h"

#include "Support/DecodingAssertions.h"

namespace yorune {
namespace {

TEST(FileStampTests, DigestHashesOneLinePerStampInNameOrder) {
  // The list is given out of order on purpose. The extreme values show that modified is written
  // with its sign and volume as a full unsigned 64-bit number.
  const std::vector<FileStamp::Named> stamps{
      {"b", FileStamp{}},
      {"a.txt", FileStamp{.size = 10,
                          .modified = -5,
                          .volume = std::numeric_limits<std::uint64_t>::max(),
                          .file = 7}},
  };
  // The lines "a.txt\0" "10\0-5\018446744073709551615\07\n" and "b\00\00\00\00\n".
  EXPECT_EQ(FileStamp::digest(stamps),
            "a498361408d9ddffcf462c1c73cbcb589f8f1c1281d06972d5d50767a3fdfadb");
  // No stamps means no lines, so the result is the hash of empty input.
  EXPECT_EQ(FileStamp::digest({}), SHA256Digest::hex(""));
}

TEST(FileStampTests, OrderOfDistinctNamesDoesNotMatterButOrderOfEqualNamesDoes) {
  const FileStamp one{.size = 1};
  const FileStamp two{.size = 2};
  const std::vector<FileStamp::Named> forward{{"x", one}, {"y", two}, {"が", one}};
  const std::vector<FileStamp::Named> backward{{"が", one}, {"y", two}, {"x", one}};
  EXPECT_EQ(FileStamp::digest(forward), FileStamp::digest(backward));

  const std::vector<FileStamp::Named> sameName{{"x", one}, {"x", two}};
  const std::vector<FileStamp::Named> swapped{{"x", two}, {"x", one}};
  // Sorting by name cannot separate two stamps of the same name, so the order they are given in
  // remains part of the digest.
  EXPECT_NE(FileStamp::digest(sameName), FileStamp::digest(swapped));
}

TEST(FileStampTests, NamesSortByNormalizedFormButAreHashedAsGiven) {
  // A decomposed "が" sorts as its composed form, before "ぎ"; its own bytes are hashed.
  const std::string decomposed = "か\u3099";
  const std::vector<FileStamp::Named> stamps{{"ぎ", FileStamp{}}, {decomposed, FileStamp{}}};
  using namespace std::string_literals;
  // An octal escape takes at most three digits, so "\0000" is a NUL followed by the digit 0. The s
  // suffix keeps the embedded NULs; a plain literal converted to a string would end at the first
  // one.
  const std::string zeros = "\0000\0000\0000\0000\n"s;
  SHA256Digest expected;
  expected.update(decomposed + zeros);
  expected.update("ぎ" + zeros);
  EXPECT_EQ(FileStamp::digest(stamps), expected.finalizeHex());
}

// An entry lists its location, expected hash and files, in that order.
VerificationRecord sampleRecord() {
  return VerificationRecord("1.2.0", {{"romaji", {"/lib/a", "abc", "3 files"}},
                                      {"palette", {"/lib/b", "def", "1 file"}}});
}

TEST(VerificationRecordTests, EntriesForOnlyTheWritingVersionOfTheCurrentFormat) {
  const VerificationRecord record = sampleRecord();
  EXPECT_EQ(record.format, VerificationRecord::currentFormat);
  EXPECT_EQ(record.entriesFor("1.2.0").size(), 2u);
  EXPECT_TRUE(record.entriesFor("").empty());
  EXPECT_TRUE(record.entriesFor("1.2.1").empty());

  VerificationRecord unversioned = record;
  unversioned.appVersion = "";
  // An empty version matches nothing, even a record whose own version is empty.
  EXPECT_TRUE(unversioned.entriesFor("").empty());

  VerificationRecord later = record;
  later.format = 2;
  // The version still matches here; the format alone empties the result.
  EXPECT_TRUE(later.entriesFor("1.2.0").empty());
}

TEST(VerificationRecordTests, JSONRoundTripAndStrictReading) {
  const VerificationRecord record = sampleRecord();
  EXPECT_EQ(VerificationRecord::decode(JSONValue::parse(record.encode().compactText())), record);
  // The stored form has sorted keys at each level, so palette comes before romaji although it was
  // given second.
  EXPECT_EQ(
      record.encode().compactText(),
      R"({"appVersion":"1.2.0","entries":{"palette":{"expectedSHA256":"def","files":"1 file",)"
      R"("location":"/lib/b"},"romaji":{"expectedSHA256":"abc","files":"3 files",)"
      R"("location":"/lib/a"}},"format":1})");

  const auto extra = JSONValue::parse(R"({"format":2,"appVersion":"x","entries":{},"more":1})");
  // An unknown format is read without an error, and so is the extra key.
  EXPECT_EQ(VerificationRecord::decode(extra).format, 2);

  EXPECT_TRUE(test::failsDecoding(
      [] {
        return VerificationRecord::decode(JSONValue::parse(R"({"format":1,"appVersion":"x"})"));
      },
      "No value associated with key \"entries\"."));
  // Required keys are checked inside each entry too, so one incomplete entry fails the whole
  // record.
  EXPECT_TRUE(test::failsDecoding(
      [] {
        return VerificationRecord::decode(JSONValue::parse(
            R"({"format":1,"appVersion":"x","entries":{"k":{"location":"l","files":"f"}}})"));
      },
      "No value associated with key \"expectedSHA256\"."));
  EXPECT_TRUE(test::failsDecoding(
      [] {
        return VerificationRecord::decode(
            JSONValue::parse(R"({"format":1.5,"appVersion":"x","entries":{}})"));
      },
      "Parsed JSON number <1.5> does not fit in Int."));
}

}  // namespace
}  // namespace yorune
