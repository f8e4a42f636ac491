#pragma once
// The digest port: SHA-256 from the system's crypto library (libcrypto on Linux, CNG on Windows).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace tessaro::platform {

using Sha256Digest = std::array<std::uint8_t, 32>;

// An incremental SHA-256. Throws std::runtime_error when the crypto library fails, which only
// happens when it is broken or out of memory.
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void Update(const void* data, std::size_t size);
  // The digest of everything fed so far; the object then starts over.
  Sha256Digest Finish();

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

}  // namespace tessaro::platform
