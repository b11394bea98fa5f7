/*
 * Builds and prints the preview of an import: the constructor cuts the row list but leaves the
 * whole-source counts alone, and comparing the two later tells whether rows were left out.
 */
#include "YoruneDomain/Dictionary/ImportPreview.h"

#include <sstream>
#include <utility>

#include "YoruneDomain/Settings/DefaultSettings.h"
#include "YoruneDomain/Support/Enumeration.h"

namespace yorune {

ImportPreview::ImportPreview(Kind kind, Format format, std::vector<Column> columns,
                             std::vector<Row> rows, std::int64_t importable, std::int64_t defaulted,
                             std::int64_t unreadable)
    : kind(kind),
      format(format),
      columns(std::move(columns)),
      rows(std::move(rows)),
      importable(importable),
      defaulted(defaulted),
      unreadable(unreadable) {
  const auto limit = static_cast<std::size_t>(DefaultSettings::maximumImportPreviewRows);
  // `this->rows` is needed here, because the parameter of the same name was already moved from.
  if (this->rows.size() > limit) this->rows.resize(limit);
}

bool ImportPreview::isTruncated() const {
  const auto shown = static_cast<std::int64_t>(rows.size());
  // `defaulted` stays out of the sum since `importable` includes it: 50 rows with 60 importable
  // and 3 unreadable give 50 < 63, so true. An overflow needs two counts of the same sign, hence
  // the look at `importable` alone.
  std::int64_t total = 0;
  // The counts come from the application; a sum past the 64-bit range is more than any list.
  if (__builtin_add_overflow(importable, unreadable, &total)) return importable > 0;
  return shown < total;
}

std::string description(const ImportPreview& preview) {
  std::ostringstream out;
  out << "ImportPreview(kind: " << name(preview.kind) << ", format: " << name(preview.format)
      << ", importable: " << preview.importable << ", defaulted: " << preview.defaulted
      << ", unreadable: " << preview.unreadable << ")";
  return out.str();
}

std::ostream& operator<<(std::ostream& out, const ImportPreview& preview) {
  return out << description(preview);
}

}  // namespace yorune
