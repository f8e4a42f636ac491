// Linux implementation of the URL port: libcurl, one easy handle per fetch.
#include "platform/url_fetch.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <memory>

namespace tessaro::platform {
namespace {

// libcurl is loaded on the first fetch, not linked: it brings some thirty libraries (TLS,
// Kerberos, LDAP) whose loading and relocation cost every start of a program five times what
// reading a small document costs, and most runs fetch nothing.
class CurlLibrary {
 public:
  CurlLibrary() : module_(::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL)) {
    if (module_ == nullptr) return;
    ready_ = Bind(globalInit, "curl_global_init") && Bind(globalCleanup, "curl_global_cleanup") &&
             Bind(easyInit, "curl_easy_init") && Bind(easyCleanup, "curl_easy_cleanup") &&
             Bind(easySetopt, "curl_easy_setopt") && Bind(easyPerform, "curl_easy_perform") &&
             globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  }
  ~CurlLibrary() {
    if (ready_) globalCleanup();
    // The module stays loaded: libcurl's dependencies may keep exit handlers in it.
  }
  CurlLibrary(const CurlLibrary&) = delete;
  CurlLibrary& operator=(const CurlLibrary&) = delete;
  bool Ready() const { return ready_; }

  CURLcode (*globalInit)(long) = nullptr;
  void (*globalCleanup)() = nullptr;
  CURL* (*easyInit)() = nullptr;
  void (*easyCleanup)(CURL*) = nullptr;
  CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*easyPerform)(CURL*) = nullptr;

 private:
  template <typename F>
  bool Bind(F& function, const char* name) {
    function = reinterpret_cast<F>(::dlsym(module_, name));
    return function != nullptr;
  }

  void* module_;
  bool ready_ = false;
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
    std::unique_ptr<CURL, void (*)(CURL*)> handle(library.easyInit(), library.easyCleanup);
    if (!handle) return false;
    CURL* curl = handle.get();
    Sink sink{&bytes, maxBytes};
    // libcurl sends no User-Agent header unless told to: the empty agent name.
    library.easySetopt(curl, CURLOPT_URL, url.c_str());
    library.easySetopt(curl, CURLOPT_PROXY, "");  // direct access, ignoring *_proxy variables
    library.easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,ftp,file");
    library.easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https,ftp");
    library.easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    library.easySetopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    library.easySetopt(curl, CURLOPT_FAILONERROR, 1L);
    library.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    library.easySetopt(curl, CURLOPT_BUFFERSIZE, kReadSize);
    library.easySetopt(curl, CURLOPT_CONNECTTIMEOUT, kTimeoutSeconds);
    library.easySetopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    library.easySetopt(curl, CURLOPT_LOW_SPEED_TIME, kTimeoutSeconds);
    // 0 would mean no limit at all.
    library.easySetopt(curl, CURLOPT_TIMEOUT_MS, std::max<long>(1, static_cast<long>(maxDuration.count())));
    library.easySetopt(curl, CURLOPT_WRITEFUNCTION, Receive);
    library.easySetopt(curl, CURLOPT_WRITEDATA, &sink);
    if (library.easyPerform(curl) != CURLE_OK) {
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
