// Win32 implementation of the URL port: WinINet, one session per fetch.
#include "platform/url_fetch.h"

#include <windows.h>
#include <wininet.h>

namespace tessaro::platform {
namespace {

// Owns one WinINet handle and closes it on scope exit. In Fetch, resource is declared after
// session, so the URL handle is closed before its session.
class InternetHandle {
 public:
  explicit InternetHandle(HINTERNET handle) : handle_(handle) {}
  ~InternetHandle() {
    if (handle_) InternetCloseHandle(handle_);
  }
  InternetHandle(const InternetHandle&) = delete;
  InternetHandle& operator=(const InternetHandle&) = delete;
  HINTERNET Get() const { return handle_; }

 private:
  HINTERNET handle_;
};

constexpr DWORD kTimeoutMilliseconds = 30000;
constexpr DWORD kReadSize = 1024;

void SetTimeout(HINTERNET session, DWORD option) {
  DWORD value = kTimeoutMilliseconds;
  InternetSetOptionA(session, option, &value, sizeof value);
}

class WinInetUrlFetcher final : public UrlFetcher {
 public:
  using UrlFetcher::Fetch;
  bool Fetch(const std::string& url, std::size_t maxBytes, std::chrono::milliseconds maxDuration,
             std::string& bytes) override {
    bytes.clear();
    // The session uses an empty agent string and a direct connection, without any proxy.
    InternetHandle session(InternetOpenA("", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
    if (!session.Get()) return false;
    SetTimeout(session.Get(), INTERNET_OPTION_CONNECT_TIMEOUT);
    SetTimeout(session.Get(), INTERNET_OPTION_RECEIVE_TIMEOUT);
    // RELOAD fetches from the network rather than the cache, and NO_CACHE_WRITE keeps the download
    // out of the cache.
    InternetHandle resource(InternetOpenUrlA(session.Get(), url.c_str(), nullptr, 0,
                                             INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, 0));
    if (!resource.Get()) return false;
    // An HTTP error page is no resource; other protocols have no status to ask for.
    DWORD status = 0;
    DWORD statusSize = sizeof status;
    if (HttpQueryInfoA(resource.Get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &statusSize,
                       nullptr) &&
        status >= 400) {
      return false;
    }
    char buffer[kReadSize];
    // The duration is measured from the first read, after connecting, and is checked after each
    // read returns, so one slow read can run past maxDuration by up to the 30-second receive
    // timeout.
    const ULONGLONG start = GetTickCount64();
    for (;;) {
      DWORD read = 0;
      if (!InternetReadFile(resource.Get(), buffer, kReadSize, &read) ||
          GetTickCount64() - start > static_cast<ULONGLONG>(maxDuration.count())) {
        // Partial content is discarded on every failure, so the caller gets either the whole body
        // or nothing.
        bytes.clear();
        return false;
      }
      if (read == 0) return true;
      // The subtraction can't underflow because bytes.size() never exceeds maxBytes. For example,
      // with maxBytes 1500, after 1024 bytes a second 1024-byte read exceeds the 476 left and
      // fails. With maxBytes 0, any non-empty read fails.
      if (read > maxBytes - bytes.size()) {
        bytes.clear();
        return false;
      }
      bytes.append(buffer, read);
    }
  }
};

}  // namespace

UrlFetcher& SystemUrlFetcher() {
  static WinInetUrlFetcher fetcher;
  return fetcher;
}

}  // namespace tessaro::platform
