/*
 * Gives a text too long to lie within a JSONString a heap block of its own, which the string then
 * owns.
 */
#include "YoruneDomain/Support/JSONString.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace yorune {

void JSONString::hold(std::string_view text) {
  if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("JSON string is too long");
  }
  auto* block = static_cast<char*>(detail::allocateJSONBlock(text.size()));
  std::memcpy(block, text.data(), text.size());
  const auto size = static_cast<std::uint32_t>(text.size());
  // Bytes 12 to 15 stay zero from initialization: a zero flags byte tells view() to read this
  // address and size, and release() to free the block.
  std::memcpy(bytes_.data(), &block, sizeof block);
  std::memcpy(bytes_.data() + sizeof block, &size, sizeof size);
}

}  // namespace yorune
