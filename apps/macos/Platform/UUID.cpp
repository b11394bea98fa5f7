/*
 * Fills sixteen bytes from the kernel's random source, stamps the version and variant bits over
 * them, and renders them as grouped hexadecimal text.
 */
#include "Platform/UUID.h"

#include <cerrno>
#include <cstddef>
#include <stdexcept>

#include <sys/random.h>

namespace yorune::platform {

UUID UUID::random() {
  UUID uuid;
  std::size_t filled = 0;
  // getrandom may be interrupted or return fewer bytes than asked, so each round continues after
  // those already filled.
  while (filled < uuid.bytes.size()) {
    const ssize_t count = ::getrandom(uuid.bytes.data() + filled, uuid.bytes.size() - filled, 0);
    if (count < 0) {
      if (errno == EINTR) continue;
      // Without the kernel's source there is no identifier worth the name.
      throw std::runtime_error("getrandom failed");
    }
    filled += static_cast<std::size_t>(count);
  }
  // The other bits stay random: 0xAB in byte 6 becomes 0x4B, and 0xFF in byte 8 becomes 0xBF.
  uuid.bytes[6] = static_cast<std::uint8_t>((uuid.bytes[6] & 0x0F) | 0x40);
  uuid.bytes[8] = static_cast<std::uint8_t>((uuid.bytes[8] & 0x3F) | 0x80);
  return uuid;
}

std::string UUID::uuidString() const {
  constexpr char digits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(36);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
    text.push_back(digits[bytes[i] >> 4]);
    text.push_back(digits[bytes[i] & 0x0F]);
  }
  return text;
}

}  // namespace yorune::platform
