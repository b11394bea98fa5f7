/*
 * Hashes bytes with libcrypto's SHA-256 through a context that is created late and released early.
 * The first non-empty update creates it, and finalize, which creates one itself if nothing was
 * fed, frees it and keeps the 32 result bytes behind the finished flag. The object owns its
 * context, so copies duplicate it and moves hand it over. The hex helpers run the same path on a
 * temporary digest.
 */
#include "YoruneDomain/Integrity/SHA256Digest.h"

#include <new>
#include <utility>

#include <openssl/evp.h>

namespace yorune {

namespace {

// Fetched once: an explicit fetch spares every new context the provider look-up that
// `EVP_sha256()` makes each time it is initialised.
const EVP_MD* algorithm() {
  // Initialisation of a local static is thread-safe, and a throw leaves it undone, so the next
  // call fetches again.
  static EVP_MD* const md = [] {
    EVP_MD* fetched = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    if (fetched == nullptr) throw std::bad_alloc();
    return fetched;
  }();
  return md;
}

EVP_MD_CTX* startedContext() {
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  if (context == nullptr) throw std::bad_alloc();
  if (EVP_DigestInit_ex(context, algorithm(), nullptr) != 1) {
    EVP_MD_CTX_free(context);
    throw std::bad_alloc();
  }
  return context;
}

constexpr char kHexDigits[] = "0123456789abcdef";

}  // namespace

SHA256Digest::SHA256Digest(const SHA256Digest& other)
    : finished_(other.finished_), result_(other.result_) {
  if (other.context_ == nullptr) return;
  context_ = EVP_MD_CTX_new();
  if (context_ == nullptr) throw std::bad_alloc();
  if (EVP_MD_CTX_copy_ex(context_, other.context_) != 1) {
    // The destructor does not run for an object whose constructor throws, so the context must be
    // freed here.
    EVP_MD_CTX_free(context_);
    throw std::bad_alloc();
  }
}

// The source is left as a new digest; its old result bytes stay but are read only when finished.
SHA256Digest::SHA256Digest(SHA256Digest&& other) noexcept
    : context_(std::exchange(other.context_, nullptr)),
      finished_(std::exchange(other.finished_, false)),
      result_(other.result_) {}

SHA256Digest& SHA256Digest::operator=(const SHA256Digest& other) {
  if (this != &other) {
    // Copying first means that a throw leaves this digest unchanged.
    SHA256Digest copy(other);
    *this = std::move(copy);
  }
  return *this;
}

SHA256Digest& SHA256Digest::operator=(SHA256Digest&& other) noexcept {
  if (this != &other) {
    EVP_MD_CTX_free(context_);
    context_ = std::exchange(other.context_, nullptr);
    finished_ = std::exchange(other.finished_, false);
    result_ = other.result_;
  }
  return *this;
}

SHA256Digest::~SHA256Digest() { EVP_MD_CTX_free(context_); }

evp_md_ctx_st* SHA256Digest::context() {
  if (context_ == nullptr) context_ = startedContext();
  return context_;
}

void SHA256Digest::update(std::span<const std::uint8_t> bytes) {
  if (finished_ || bytes.empty()) return;
  EVP_DigestUpdate(context(), bytes.data(), bytes.size());
}

void SHA256Digest::update(std::string_view bytes) {
  update(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

SHA256Digest::Bytes SHA256Digest::finalize() {
  if (finished_) return result_;
  unsigned int length = 0;
  // With nothing fed, context() starts a fresh one here, giving the digest of no bytes.
  EVP_DigestFinal_ex(context(), result_.data(), &length);
  EVP_MD_CTX_free(context_);
  context_ = nullptr;
  finished_ = true;
  return result_;
}

std::string SHA256Digest::finalizeHex() { return lowercaseHex(finalize()); }

std::string SHA256Digest::hex(std::span<const std::uint8_t> bytes) {
  SHA256Digest digest;
  digest.update(bytes);
  return digest.finalizeHex();
}

std::string SHA256Digest::hex(std::string_view bytes) {
  SHA256Digest digest;
  digest.update(bytes);
  return digest.finalizeHex();
}

std::string SHA256Digest::lowercaseHex(std::span<const std::uint8_t> bytes) {
  std::string text(bytes.size() * 2, '0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The byte 0xA7 gives 'a' from its high half, then '7'.
    text[2 * i] = kHexDigits[bytes[i] >> 4];
    text[2 * i + 1] = kHexDigits[bytes[i] & 0x0F];
  }
  return text;
}

}  // namespace yorune
