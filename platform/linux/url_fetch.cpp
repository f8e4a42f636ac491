// Linux implementation of the URL port: libcurl, one easy handle per fetch.
#include "platform/url_fetch.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>

namespace tessaro::platform {
namespace {

// libcurl wants its global set-up once per process, before the first handle.
class CurlLibrary {
 public:
  CurlLibrary() : ready_(curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) {}
  ~CurlLibrary() {
    if (ready_) curl_global_cleanup();
  }
  CurlLibrary(const CurlLibrary&) = delete;
  CurlLibrary& operator=(const CurlLibrary&) = delete;
  bool Ready() const { return ready_; }

 private:
  bool ready_;
};

struct Sink {
  std::string* bytes;
  std::size_t maxBytes;
};

std::size_t Receive(char* data, std::size_t size, std::size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const std::size_t length = size * count;
  if (length > sink->maxBytes - sink->bytes->size()) return 0;  // too large: abort the transfer
  sink->bytes->append(data, length);
  return length;
}

constexpr long kTimeoutSeconds = 30;
constexpr long kReadSize = 1024;
constexpr long kMaxRedirects = 10;

class CurlUrlFetcher final : public UrlFetcher {
 public:
  using UrlFetcher::Fetch;
  bool Fetch(const std::string& url, std::size_t maxBytes, std::chrono::milliseconds maxDuration,
             std::string& bytes) override {
    bytes.clear();
    static CurlLibrary library;
    if (!library.Ready()) return false;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), curl_easy_cleanup);
    if (!handle) return false;
    CURL* curl = handle.get();
    Sink sink{&bytes, maxBytes};
    // libcurl sends no User-Agent header unless told to: the empty agent name.
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROXY, "");  // direct access, ignoring *_proxy variables
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,ftp,file");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https,ftp");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, kReadSize);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kTimeoutSeconds);
    // 0 would mean no limit at all.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, std::max<long>(1, static_cast<long>(maxDuration.count())));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Receive);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    if (curl_easy_perform(curl) != CURLE_OK) {
      bytes.clear();
      return false;
    }
    return true;
  }
};

}  // namespace

UrlFetcher& SystemUrlFetcher() {
  static CurlUrlFetcher fetcher;
  return fetcher;
}

}  // namespace tessaro::platform
