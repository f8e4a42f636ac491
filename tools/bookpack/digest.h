#pragma once
// SHA-256 digests for the package builder: entry index texts and content-derived book ids.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tessaro::bookpack {

using Sha256Digest = std::array<std::uint8_t, 32>;

// An incremental SHA-256 (OpenSSL's EVP interface). Throws std::runtime_error when the crypto
// library fails, which only happens when it is broken or out of memory.
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void Update(const void* data, std::size_t size);
  void Update(std::string_view text) { Update(text.data(), text.size()); }
  void UpdateU32(std::uint32_t value);  // as 4 little-endian bytes
  void UpdateU64(std::uint64_t value);  // as 8 little-endian bytes
  // The digest of everything fed so far; the object then starts over.
  Sha256Digest Finish();

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

// The first 128 bits of a digest as 32 lowercase hexadecimal digits.
std::string HexPrefix128(const Sha256Digest& digest);

// True for exactly 32 lowercase hexadecimal digits (the form of book ids and index texts).
bool IsHex32(std::string_view text);

}  // namespace tessaro::bookpack
