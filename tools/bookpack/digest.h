#pragma once
// SHA-256 digests for the package builder: entry index texts and content-derived book ids.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sha256.h"

namespace tessaro::bookpack {

using Sha256Digest = platform::Sha256Digest;

// The system's SHA-256 (the digest port), fed the package's texts and little-endian fields.
class Sha256 {
 public:
  void Update(const void* data, std::size_t size) { engine_.Update(data, size); }
  void Update(std::string_view text) { Update(text.data(), text.size()); }
  void UpdateU32(std::uint32_t value);  // as 4 little-endian bytes
  void UpdateU64(std::uint64_t value);  // as 8 little-endian bytes
  // The digest of everything fed so far; the object then starts over.
  Sha256Digest Finish() { return engine_.Finish(); }

 private:
  platform::Sha256 engine_;
};

// The first 128 bits of a digest as 32 lowercase hexadecimal digits.
std::string HexPrefix128(const Sha256Digest& digest);

// True for exactly 32 lowercase hexadecimal digits (the form of book ids and index texts).
bool IsHex32(std::string_view text);

}  // namespace tessaro::bookpack
