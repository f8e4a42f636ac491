/*
 * Computes SHA-256 digests through Windows CNG. The constructor opens the SHA-256 provider and
 * creates one hash object, both with the reusable flag. Update feeds bytes into that object, and
 * Finish writes the digest and leaves the object ready for a new message. Context holds both
 * handles and releases them when the Sha256 is destroyed.
 */
#include "platform/sha256.h"

#include <windows.h>
#include <bcrypt.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace tessaro::platform {

// A reusable hash object: after BCryptFinishHash it starts over, as Finish promises.
struct Sha256::Context {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;

  // The hash is destroyed before the provider it was created from is closed, the reverse of the
  // order they were opened in.
  ~Context() {
    if (hash) BCryptDestroyHash(hash);
    if (algorithm) BCryptCloseAlgorithmProvider(algorithm, 0);
  }
};

Sha256::Sha256() : context_(std::make_unique<Context>()) {
  // If creating the hash fails after the provider opened, the throw destroys the already built
  // context_, whose destructor closes the provider.
  if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&context_->algorithm, BCRYPT_SHA256_ALGORITHM, nullptr,
                                                  BCRYPT_HASH_REUSABLE_FLAG)) ||
      !BCRYPT_SUCCESS(BCryptCreateHash(context_->algorithm, &context_->hash, nullptr, 0, nullptr, 0,
                                       BCRYPT_HASH_REUSABLE_FLAG)))
    throw std::runtime_error("SHA-256: digest initialisation failed");
}

Sha256::~Sha256() = default;

void Sha256::Update(const void* data, std::size_t size) {
  // BCryptHashData takes a non-const pointer for its input, hence the cast.
  auto* bytes = static_cast<PUCHAR>(const_cast<void*>(data));
  while (size != 0) {
    // BCryptHashData takes a 32-bit ULONG length, so a larger buffer goes in chunks: 5 GiB
    // (5368709120 bytes) is fed as 4294967295 bytes and then 1073741825.
    const auto n = static_cast<ULONG>(std::min<std::size_t>(size, std::numeric_limits<ULONG>::max()));
    if (!BCRYPT_SUCCESS(BCryptHashData(context_->hash, bytes, n, 0)))
      throw std::runtime_error("SHA-256: digest update failed");
    bytes += n;
    size -= n;
  }
}

Sha256Digest Sha256::Finish() {
  Sha256Digest digest{};
  if (!BCRYPT_SUCCESS(BCryptFinishHash(context_->hash, digest.data(), static_cast<ULONG>(digest.size()), 0)))
    throw std::runtime_error("SHA-256: digest finalisation failed");
  return digest;
}

}  // namespace tessaro::platform
