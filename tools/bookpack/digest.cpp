#include "tools/bookpack/digest.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace tessaro::bookpack {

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
  if (size != 0 && EVP_DigestUpdate(context_->ctx.get(), data, size) != 1)
    throw std::runtime_error("SHA-256: digest update failed");
}

void Sha256::UpdateU32(std::uint32_t value) {
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                 static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
  Update(bytes, sizeof bytes);
}

void Sha256::UpdateU64(std::uint64_t value) {
  UpdateU32(static_cast<std::uint32_t>(value));
  UpdateU32(static_cast<std::uint32_t>(value >> 32));
}

Sha256Digest Sha256::Finish() {
  Sha256Digest digest{};
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context_->ctx.get(), digest.data(), &length) != 1 || length != digest.size())
    throw std::runtime_error("SHA-256: digest finalisation failed");
  context_->Start();
  return digest;
}

std::string HexPrefix128(const Sha256Digest& digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(32);
  for (std::size_t i = 0; i < 16; ++i) {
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
