#pragma once

// Internal to the platform layer: the property-list reading and writing that bundles and the
// input-source registry share. Only the platform library's own sources, which define
// YORUNE_PLATFORM_LIBRARY, may include it; its types and libplist stay out of what programs see.

#ifndef YORUNE_PLATFORM_LIBRARY
#error "Platform/PropertyList.h is private to the platform library"
#endif

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <plist/plist.h>

namespace yorune::platform::PropertyList {

struct Deleter {
  void operator()(plist_t node) const { plist_free(node); }
};

/// An owned property-list node; null when there is none.
using Node = std::unique_ptr<void, Deleter>;

/// The result of reading a whole file: its bytes, or why there are none.
struct FileContents {
  enum class Outcome { read, missing, failed };
  Outcome outcome = Outcome::failed;
  std::string bytes;
};

/// Reads the whole file; `missing` only when the file does not exist, `failed` for any other
/// error and for a file too large to be a property list.
FileContents readFile(const std::filesystem::path& file);

/// Parses an XML or binary property list; null when the bytes are neither.
Node parse(std::string_view bytes);

/// The XML form of `node`.
std::string xml(plist_t node);

/// The text of a string node; none for any other node (and for a null one).
std::optional<std::string> string(plist_t node);

}  // namespace yorune::platform::PropertyList
