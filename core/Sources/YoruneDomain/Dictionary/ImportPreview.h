#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "YoruneDomain/Support/Enumeration.h"

namespace yorune {

/// What an import would bring in, shown before importing. The application reads the source and
/// fills it; the counts cover the whole source, the rows only its beginning.
struct ImportPreview {
  enum class Kind { userDictionary, dictionary, association };
  enum class Format { tabSeparated, commaSeparated, skk, propertyList };
  /// The meaning of a cell position.
  enum class Column { reading, word, wordClass, comment, meaning, words };
  enum class Status { ok, defaultedWordClass, unreadable };

  struct Row {
    /// The line of the source (counted from 0 or 1, as the application chooses).
    std::int64_t line = 0;
    /// In the order of `columns`.
    std::vector<std::string> cells;
    Status status = Status::ok;

    bool operator==(const Row&) const = default;
  };

  ImportPreview() = default;
  /// Keeps at most the first `DefaultSettings::maximumImportPreviewRows` rows.
  ImportPreview(Kind kind, Format format, std::vector<Column> columns, std::vector<Row> rows,
                std::int64_t importable, std::int64_t defaulted, std::int64_t unreadable);

  Kind kind = Kind::userDictionary;
  Format format = Format::tabSeparated;
  std::vector<Column> columns;
  std::vector<Row> rows;
  /// Every readable line, those with a defaulted word class included.
  std::int64_t importable = 0;
  /// Readable lines whose word class was defaulted (also counted in `importable`).
  std::int64_t defaulted = 0;
  std::int64_t unreadable = 0;

  /// True when the source has more lines than the preview shows: fewer rows than `importable`
  /// plus `unreadable`.
  bool isTruncated() const;

  bool operator==(const ImportPreview&) const = default;
};

constexpr std::array<std::string_view, 3> caseNames(ImportPreview::Kind) {
  return {"userDictionary", "dictionary", "association"};
}
constexpr std::array<std::string_view, 4> caseNames(ImportPreview::Format) {
  return {"tabSeparated", "commaSeparated", "skk", "propertyList"};
}
constexpr std::array<std::string_view, 6> caseNames(ImportPreview::Column) {
  return {"reading", "word", "wordClass", "comment", "meaning", "words"};
}
constexpr std::array<std::string_view, 3> caseNames(ImportPreview::Status) {
  return {"ok", "defaultedWordClass", "unreadable"};
}

/// "ImportPreview(kind: K, format: F, importable: N, defaulted: N, unreadable: N)".
std::string description(const ImportPreview& preview);
std::ostream& operator<<(std::ostream& out, const ImportPreview& preview);

}  // namespace yorune
