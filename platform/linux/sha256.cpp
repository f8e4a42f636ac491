/*
 * Computes SHA-256 digests through OpenSSL's EVP interface. The constructor allocates a context
 * and starts a digest, Update feeds bytes into it, and Finish writes the result and starts the
 * context again, so one object can hash one input after another. Any OpenSSL failure throws
 * std::runtime_error.
 */
#include "platform/sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace tessaro::platform {

struct Sha256::Context {
  struct Free {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
  };
  std::unique_ptr<EVP_MD_CTX, Free> ctx;

  void Start() {
    if (EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1)
      throw std::runtime_error("SHA-256: digest initialisation failed");
  }
};

Sha256::Sha256() : context_(std::make_unique<Context>()) {
  context_->ctx.reset(EVP_MD_CTX_new());
  if (!context_->ctx) throw std::runtime_error("SHA-256: out of memory");
  context_->Start();
}

Sha256::~Sha256() = default;

void Sha256::Update(const void* data, std::size_t size) {
  // Empty updates never reach OpenSSL, so data may be null when size is zero.
  if (size != 0 && EVP_DigestUpdate(context_->ctx.get(), data, size) != 1)
    throw std::runtime_error("SHA-256: digest update failed");
}

Sha256Digest Sha256::Finish() {
  Sha256Digest digest{};
  unsigned int length = 0;
  // A length other than the digest array's size is treated as a failure, so a returned digest is
  // always completely filled.
  if (EVP_DigestFinal_ex(context_->ctx.get(), digest.data(), &length) != 1 || length != digest.size())
    throw std::runtime_error("SHA-256: digest finalisation failed");
  context_->Start();
  return digest;
}

}  // namespace tessaro::platform
