#pragma once
// The URL port: reads a resource named by an internet address (external DTDs and entities).
// Which address to read, and what to do when nothing arrives, is decided by the caller.

#include <chrono>
#include <cstddef>
#include <string>

namespace tessaro::platform {

class UrlFetcher {
 public:
  virtual ~UrlFetcher() = default;

  // Reads the whole resource at url (http, https or ftp; the Linux port reads file addresses
  // too) into bytes: no agent name, a direct connection (no proxy, whatever the environment
  // says), in reads of 1,024 bytes. Returns true with the bytes when the resource arrived
  // completely. Returns false with bytes empty when the address is malformed or can't be
  // reached, the server answers with an error status (400 or above), the transfer stalls
  // (nothing for 30 seconds) or lasts more than maxDuration, or the resource grows beyond
  // maxBytes. Never throws.
  virtual bool Fetch(const std::string& url, std::size_t maxBytes, std::chrono::milliseconds maxDuration,
                     std::string& bytes) = 0;
  // The same, for at most kMaxFetchDuration.
  bool Fetch(const std::string& url, std::size_t maxBytes, std::string& bytes) {
    return Fetch(url, maxBytes, kMaxFetchDuration, bytes);
  }

  static constexpr std::chrono::milliseconds kMaxFetchDuration{5 * 60 * 1000};
};

// The internet client of the machine this program runs on.
UrlFetcher& SystemUrlFetcher();

}  // namespace tessaro::platform
