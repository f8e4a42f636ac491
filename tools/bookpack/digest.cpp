/*
 * Helpers around the platform SHA-256. Integers are fed as little-endian bytes, the first 16
 * digest bytes are rendered as lowercase hex, and HexPrefix128 and IsHex32 together define the
 * 32-digit form.
 */
#include "tools/bookpack/digest.h"

namespace tessaro::bookpack {

void Sha256::UpdateU32(std::uint32_t value) {
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                 static_cast<std::uint8_t>(value >> 16),
                                 static_cast<std::uint8_t>(value >> 24)};
  Update(bytes, sizeof bytes);
}

void Sha256::UpdateU64(std::uint64_t value) {
  // Low half first. 0x0000000100000002 is fed as 02 00 00 00 01 00 00 00.
  UpdateU32(static_cast<std::uint32_t>(value));
  UpdateU32(static_cast<std::uint32_t>(value >> 32));
}

std::string HexPrefix128(const Sha256Digest& digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(32);
  for (std::size_t i = 0; i < 16; ++i) {
    // High nibble first, so byte 0xA5 becomes "a5".
    text += kDigits[digest[i] >> 4];
    text += kDigits[digest[i] & 0x0F];
  }
  return text;
}

bool IsHex32(std::string_view text) {
  if (text.size() != 32) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace tessaro::bookpack
