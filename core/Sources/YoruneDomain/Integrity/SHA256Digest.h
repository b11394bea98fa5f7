#pragma once

// SHA-256 over bytes fed in pieces, on libcrypto.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace yorune {

/// A running SHA-256. A value type: a copy carries on from where the original stood, and the two
/// then go on independently.
class SHA256Digest {
 public:
  using Bytes = std::array<std::uint8_t, 32>;

  /// A new digest of no bytes yet.
  SHA256Digest() = default;
  SHA256Digest(const SHA256Digest& other);
  SHA256Digest(SHA256Digest&& other) noexcept;
  SHA256Digest& operator=(const SHA256Digest& other);
  SHA256Digest& operator=(SHA256Digest&& other) noexcept;
  ~SHA256Digest();

  /// Feeds bytes in; whole blocks are hashed straight from the caller's buffer. Once the digest
  /// is finished, further bytes change nothing.
  void update(std::span<const std::uint8_t> bytes);
  /// Feeds the UTF-8 bytes of a text.
  void update(std::string_view bytes);

  /// The 32 digest bytes of everything fed in. The digest is then finished: calling it again
  /// returns the same bytes.
  Bytes finalize();
  /// `finalize` as 64 lowercase hexadecimal digits.
  std::string finalizeHex();

  /// The SHA-256 of `bytes` as 64 lowercase hexadecimal digits.
  static std::string hex(std::span<const std::uint8_t> bytes);
  static std::string hex(std::string_view bytes);

  /// Two lowercase hexadecimal digits per byte, high half first.
  static std::string lowercaseHex(std::span<const std::uint8_t> bytes);

 private:
  /// Creates and starts the context on first use, so that a new or moved-from digest costs no
  /// allocation until bytes arrive.
  evp_md_ctx_st* context();

  evp_md_ctx_st* context_ = nullptr;
  bool finished_ = false;
  Bytes result_{};
};

}  // namespace yorune
