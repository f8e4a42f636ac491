/*
 * Builds a per-folder application id by hashing the folder's bytes with 64-bit FNV-1a and
 * appending 16 zero-padded hex digits to the prefix.
 */
#include "viewer/application_id.h"

#include <cstdint>
#include <cstdio>

namespace tessaro::viewer {

std::string ViewerApplicationId(std::string_view folder) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : folder) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return std::string(kApplicationIdPrefix) + hex;
}

}  // namespace tessaro::viewer
