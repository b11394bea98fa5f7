/*
 * Reads whole files into memory and converts between bytes and libplist nodes. `readFile` reports
 * a missing file apart from a failed read, and its bytes can go on to `parse`. `xml` and `string`
 * return copies, so their results do not depend on the node afterwards.
 */
#include "Platform/PropertyList.h"

#include <cerrno>
#include <cstdint>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace yorune::platform {

PropertyList::FileContents PropertyList::readFile(const std::filesystem::path& file) {
  const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    // Only ENOENT counts as missing; a file that exists but cannot be opened, for lack of
    // permission for instance, is a failure.
    return {errno == ENOENT ? FileContents::Outcome::missing : FileContents::Outcome::failed, {}};
  }
  FileContents contents{FileContents::Outcome::read, {}};
  struct stat status {};
  // libplist takes a 32-bit length; a bigger file would be read cut short.
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
      static_cast<std::uintmax_t>(status.st_size) > std::numeric_limits<std::uint32_t>::max()) {
    contents.outcome = FileContents::Outcome::failed;
  } else {
    char buffer[16384];
    while (true) {
      const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
      if (count == 0) break;
      if (count < 0) {
        if (errno == EINTR) continue;
        contents.outcome = FileContents::Outcome::failed;
        break;
      }
      contents.bytes.append(buffer, static_cast<std::size_t>(count));
      // Checked again while reading, since the file may have grown after `fstat`.
      if (contents.bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
        contents.outcome = FileContents::Outcome::failed;
        break;
      }
    }
  }
  ::close(descriptor);
  // Bytes read before a failure are dropped, so a caller never gets part of a file.
  if (contents.outcome != FileContents::Outcome::read) contents.bytes.clear();
  return contents;
}

PropertyList::Node PropertyList::parse(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > std::numeric_limits<std::uint32_t>::max()) return nullptr;
  plist_t node = nullptr;
  // On malformed input `node` stays null, which gives the same result as empty bytes.
  plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &node);
  return Node(node);
}

std::string PropertyList::xml(plist_t node) {
  char* text = nullptr;
  std::uint32_t length = 0;
  plist_to_xml(node, &text, &length);
  std::string result = text != nullptr ? std::string(text, length) : std::string();
  // libplist allocated `text`, so it is freed here, after the copy; a failed conversion leaves it
  // null and gives an empty string.
  plist_to_xml_free(text);
  return result;
}

std::optional<std::string> PropertyList::string(plist_t node) {
  if (node == nullptr || plist_get_node_type(node) != PLIST_STRING) return std::nullopt;
  std::uint64_t length = 0;
  const char* text = plist_get_string_ptr(node, &length);
  if (text == nullptr) return std::nullopt;
  return std::string(text, static_cast<std::size_t>(length));
}

}  // namespace yorune::platform
