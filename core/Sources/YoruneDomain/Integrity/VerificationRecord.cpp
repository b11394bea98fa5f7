/*
 * Turns file stamps into one digest and moves the verification record to and from JSON. The stamp
 * digest sorts indexes by normalised name, writes a separated line per stamp and feeds each to a
 * running SHA256Digest. Decoding a record accepts whatever format number it carries; entriesFor is
 * the gate that withholds entries of another format or application version. The stream operators
 * write sizes and counts rather than the record's texts.
 */
#include "YoruneDomain/Integrity/VerificationRecord.h"

#include <algorithm>
#include <charconv>
#include <numeric>
#include <vector>

#include "YoruneDomain/Integrity/SHA256Digest.h"
#include "YoruneDomain/Support/Decoding.h"

namespace yorune {

namespace {

template <class Integer>
void appendDecimal(std::string& line, Integer value) {
  // The longest 64-bit values take 20 characters, sign included, so the conversion cannot run out
  // of room and its error code needs no check. No terminator is written; result.ptr marks the end.
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  line.append(buffer, result.ptr);
}

}  // namespace

std::string FileStamp::digest(std::span<const Named> stamps) {
  // Sorting by the NFC forms computed once keeps the comparison cheap; the names themselves go
  // into the digest as given.
  std::vector<std::string> keys;
  keys.reserve(stamps.size());
  for (const Named& named : stamps) keys.push_back(text::nfc(named.name));
  std::vector<std::size_t> order(stamps.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Indexes are sorted instead of the stamps, which belong to the caller. std::string compares
  // bytes as unsigned, which for UTF-8 is the order of the scalars, and the stable sort keeps
  // equal names in their given order.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });

  SHA256Digest digest;
  std::string line;
  for (std::size_t index : order) {
    const Named& named = stamps[index];
    line.clear();
    line.append(named.name);
    // The separator keeps neighbouring fields apart: without it, name "a1" with size 2 and name
    // "a" with size 12 would both begin "a12". Changing any separator or the field order changes
    // the digest, so stored values would no longer match.
    line.push_back('\0');
    appendDecimal(line, named.stamp.size);
    line.push_back('\0');
    appendDecimal(line, named.stamp.modified);
    line.push_back('\0');
    appendDecimal(line, named.stamp.volume);
    line.push_back('\0');
    appendDecimal(line, named.stamp.file);
    line.push_back('\n');
    digest.update(line);
  }
  return digest.finalizeHex();
}

VerificationRecord::Entry VerificationRecord::Entry::decode(const JSONValue& value) {
  const decoding::Record record(value);
  return Entry{.location = record.string("location"),
               .expectedSHA256 = record.string("expectedSHA256"),
               .files = record.string("files")};
}

JSONValue VerificationRecord::Entry::encode() const {
  return decoding::ObjectBuilder()
      .set("location", location)
      .set("expectedSHA256", expectedSHA256)
      .set("files", files)
      .build();
}

bool VerificationRecord::Entry::operator==(const Entry& other) const {
  return text::canonicallyEqual(location, other.location) &&
         text::canonicallyEqual(expectedSHA256, other.expectedSHA256) &&
         text::canonicallyEqual(files, other.files);
}

VerificationRecord::Entries VerificationRecord::entriesFor(std::string_view version) const {
  // An empty version is refused before the comparison, so it cannot match a record whose own
  // appVersion is empty.
  if (format != currentFormat || version.empty() || !text::canonicallyEqual(appVersion, version)) {
    return {};
  }
  return entries;
}

VerificationRecord VerificationRecord::decode(const JSONValue& value) {
  const decoding::Record record(value);
  VerificationRecord result;
  // The number replaces the default and is not checked against currentFormat here, so a record of
  // another format still decodes if its members fit.
  result.format = record.integer("format");
  result.appVersion = record.string("appVersion");
  result.entries = decoding::map<Entries>(record.required("entries"), Entry::decode);
  return result;
}

JSONValue VerificationRecord::encode() const {
  JSONValue::Object encodedEntries;
  for (const auto& [key, entry] : entries) encodedEntries.emplace(key, entry.encode());
  return decoding::ObjectBuilder()
      .set("format", format)
      .set("appVersion", appVersion)
      .set("entries", JSONValue::object(std::move(encodedEntries)))
      .build();
}

bool VerificationRecord::operator==(const VerificationRecord& other) const {
  return format == other.format && text::canonicallyEqual(appVersion, other.appVersion) &&
         entries == other.entries;
}

std::ostream& operator<<(std::ostream& out, const FileStamp& stamp) {
  return out << "FileStamp(size: " << stamp.size << ", modified: " << stamp.modified
             << ", volume: " << stamp.volume << ", file: " << stamp.file << ")";
}

std::ostream& operator<<(std::ostream& out, const VerificationRecord::Entry& entry) {
  // Just the length of the location is written; the location itself, the expected digest and the
  // files text stay out of the output.
  return out << "VerificationRecord.Entry(locationLength: " << text::characterCount(entry.location)
             << ")";
}

std::ostream& operator<<(std::ostream& out, const VerificationRecord& record) {
  return out << "VerificationRecord(format: " << record.format
             << ", entries: " << record.entries.size() << ")";
}

}  // namespace yorune
