#pragma once

// What the file system says about files, folded into one digest, and the stored record that ties
// expected digests to the application version that wrote them.

#include <cstdint>
#include <map>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "YoruneDomain/Support/JSONValue.h"
#include "YoruneDomain/Support/Text.h"

namespace yorune {

/// One file's size, modification time, volume and file identifier, in the application's own
/// units.
struct FileStamp {
  std::int64_t size = 0;
  std::int64_t modified = 0;
  std::uint64_t volume = 0;
  std::uint64_t file = 0;

  /// A stamp under the name of its file.
  struct Named;

  /// The SHA-256, as 64 lowercase hexadecimal digits, of one line per stamp (name, NUL, size,
  /// NUL, modified, NUL, volume, NUL, file, LF; numbers in decimal) in ascending order of the
  /// names' NFC scalars. Stamps with equal names keep their given order; names are hashed as
  /// given. No stamps give the SHA-256 of no bytes.
  static std::string digest(std::span<const Named> stamps);

  bool operator==(const FileStamp&) const = default;
};

struct FileStamp::Named {
  std::string name;
  FileStamp stamp;
};

/// The stored record of expected digests ("verification-record.json").
struct VerificationRecord {
  struct Entry {
    std::string location;
    std::string expectedSHA256;
    std::string files;

    /// Throws `DecodingError` when a member is missing or not a text.
    static Entry decode(const JSONValue& value);
    JSONValue encode() const;

    bool operator==(const Entry& other) const;
  };

  using Entries = std::map<std::string, Entry, text::CanonicalLess>;

  static constexpr std::int64_t currentFormat = 1;

  std::int64_t format = currentFormat;
  std::string appVersion;
  Entries entries;

  VerificationRecord() = default;
  /// A record of the current format.
  VerificationRecord(std::string appVersion, Entries entries)
      : appVersion(std::move(appVersion)), entries(std::move(entries)) {}

  /// The entries, when the record is of the current format and was written by `appVersion`
  /// (compared under canonical equivalence, never empty); otherwise none at all. (Named apart
  /// from the field it returns.)
  Entries entriesFor(std::string_view appVersion) const;

  /// Decoded whole: "format" (any whole number), "appVersion" and "entries" are required.
  static VerificationRecord decode(const JSONValue& value);
  JSONValue encode() const;

  bool operator==(const VerificationRecord& other) const;
};

std::ostream& operator<<(std::ostream& out, const FileStamp& stamp);
std::ostream& operator<<(std::ostream& out, const VerificationRecord::Entry& entry);
std::ostream& operator<<(std::ostream& out, const VerificationRecord& record);

}  // namespace yorune
