/*
 * Checks the SHA-256 implementation against known digests and checks how its streaming object
 * behaves. One-shot hex and any split of the same bytes over update calls must agree, which
 * exercises the buffering of partial blocks. A digest object can be copied midway, and each copy
 * then continues alone. Once finalized it keeps its result and ignores further input.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "YoruneDomain/Integrity/SHA256Digest.h"

namespace yorune {
namespace {

constexpr std::string_view kMillionA =
    "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0";

TEST(SHA256DigestTests, StandardVectors) {
  struct Case {
    std::string message;
    std::string_view hex;
  };
  // Padding adds at least nine bytes, a marker byte and an eight-byte length, to fill 64-byte
  // blocks. 55 bytes plus 9 fill one block exactly; 56 plus 9 make 65 and need a second.
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      // Padded to one, two, two and two blocks.
      {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
      {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.size());
    EXPECT_EQ(SHA256Digest::hex(c.message), c.hex);
    const std::vector<std::uint8_t> bytes(c.message.begin(), c.message.end());
    // The byte overload must give the same value as the string one.
    EXPECT_EQ(SHA256Digest::hex(bytes), c.hex);
  }
}

TEST(SHA256DigestTests, MillionBytesInPiecesOfAnySizeGiveTheOneShotValue) {
  const std::string million(1'000'000, 'a');
  EXPECT_EQ(SHA256Digest::hex(million), kMillionA);
  // The sizes sit around the 64-byte block: single bytes, one short of a block, a full block and
  // one over.
  for (std::size_t piece : {std::size_t{1}, std::size_t{63}, std::size_t{64}, std::size_t{65}}) {
    SCOPED_TRACE(piece);
    SHA256Digest digest;
    for (std::size_t offset = 0; offset < million.size(); offset += piece) {
      // substr shortens the last piece when the size does not divide the total: with 63, one byte
      // is left after 15,873 pieces.
      digest.update(std::string_view(million).substr(offset, piece));
    }
    EXPECT_EQ(digest.finalizeHex(), kMillionA);
  }
}

TEST(SHA256DigestTests, CopiesGoOnIndependently) {
  SHA256Digest first;
  first.update("ab");
  SHA256Digest second = first;
  first.update("c");
  second.update("d");
  EXPECT_EQ(first.finalizeHex(), SHA256Digest::hex("abc"));
  EXPECT_EQ(second.finalizeHex(), SHA256Digest::hex("abd"));

  SHA256Digest assigned;
  // The earlier input must vanish on assignment; if any of it stayed in the buffer, the digest of
  // "abc" below would not match.
  assigned.update("zzz");
  SHA256Digest source;
  source.update("a");
  assigned = source;
  assigned.update("bc");
  EXPECT_EQ(assigned.finalizeHex(), SHA256Digest::hex("abc"));
  EXPECT_EQ(source.finalizeHex(), SHA256Digest::hex("a"));
}

TEST(SHA256DigestTests, FinishedDigestKeepsItsResult) {
  SHA256Digest digest;
  digest.update("abc");
  const auto bytes = digest.finalize();
  // Input after finalize has no effect, and finalizing again returns the same bytes.
  digest.update("more");
  EXPECT_EQ(digest.finalize(), bytes);
  EXPECT_EQ(digest.finalizeHex(), SHA256Digest::hex("abc"));

  // The finished state is copied along with the result, so the copy ignores input as well.
  SHA256Digest copy = digest;
  copy.update("x");
  EXPECT_EQ(copy.finalize(), bytes);
}

TEST(SHA256DigestTests, LowercaseHexWritesHighHalfFirst) {
  const std::uint8_t bytes[] = {0x00, 0x0F, 0xA0, 0xFF};
  // Each byte gives two digits, so 0x0F becomes "0f" with its leading zero.
  EXPECT_EQ(SHA256Digest::lowercaseHex(bytes), "000fa0ff");
  EXPECT_EQ(SHA256Digest::lowercaseHex({}), "");
}

}  // namespace
}  // namespace yorune
