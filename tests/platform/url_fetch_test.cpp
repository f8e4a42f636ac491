// The URL port against local resources only: a file URL, a loopback HTTP server started here
// (Linux), and addresses that can't be reached.
#include "platform/url_fetch.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_folder.h"

#ifndef _WIN32
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>
#endif

namespace tessaro::platform {
namespace {

TEST(UrlFetchTest, UnreachableAddressGivesNothing) {
  std::string bytes = "stale";
  // Nothing is expected to listen on loopback port 1, so the connection fails and the stale text
  // must be cleared to empty.
  EXPECT_FALSE(SystemUrlFetcher().Fetch("http://127.0.0.1:1/book.dtd", 1024, bytes));
  EXPECT_EQ(bytes, "");
}

TEST(UrlFetchTest, UnsupportedSchemeGivesNothing) {
  std::string bytes = "stale";
  EXPECT_FALSE(SystemUrlFetcher().Fetch("gopher://127.0.0.1:1/book.dtd", 1024, bytes));
  EXPECT_EQ(bytes, "");
}

#ifndef _WIN32

TEST(UrlFetchTest, FileAddressIsReadWhole) {
  test::TempFolder folder;
  // The 5,000 filler bytes plus the 19-byte declaration make 5,019 bytes, which also sets the
  // limit used below.
  std::string content(5000, 'x');  // several 1,024-byte reads
  content += "<!ELEMENT book ANY>";
  const std::string path = folder.WriteFile("book.dtd", content);
  std::string bytes;
  ASSERT_TRUE(SystemUrlFetcher().Fetch("file://" + path, 1 << 20, bytes));
  EXPECT_EQ(bytes, content);
  // A limit of 5,018, one byte short of the file, fails and empties the output instead of keeping
  // the first 5,018 bytes.
  EXPECT_FALSE(SystemUrlFetcher().Fetch("file://" + path, content.size() - 1, bytes));
  EXPECT_EQ(bytes, "");
  EXPECT_FALSE(SystemUrlFetcher().Fetch("file://" + folder.Path() + "/missing.dtd", 1 << 20, bytes));
}

// Answers one connection with a fixed response and keeps the request it read.
class LoopbackServer {
 public:
  // Binding to port 0 lets the system pick a free port, which getsockname then reads back into
  // port_. The serving thread starts last, once listener_ is listening.
  explicit LoopbackServer(std::string response) : response_(std::move(response)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 1);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  // Shutting the listener down wakes a Serve still blocked in accept when no client came, so the
  // join can finish.
  ~LoopbackServer() {
    ::shutdown(listener_, SHUT_RDWR);
    thread_.join();
    ::close(listener_);
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  const std::string& Request() const { return request_; }

 private:
  void Serve() {
    const int connection = ::accept(listener_, nullptr, nullptr);
    if (connection < 0) return;
    char buffer[4096];
    // Reading stops at the blank line that ends the headers, since a GET sends no body, or when
    // the client closes or errors.
    while (request_.find("\r\n\r\n") == std::string::npos) {
      const ssize_t read = ::recv(connection, buffer, sizeof buffer, 0);
      if (read <= 0) break;
      request_.append(buffer, static_cast<std::size_t>(read));
    }
    ::send(connection, response_.data(), response_.size(), 0);
    ::close(connection);
  }

  std::string response_;
  int listener_ = -1;
  int port_ = 0;
  std::string request_;
  std::thread thread_;
};

TEST(UrlFetchTest, HttpBodyArrivesDirectlyWithoutAgentName) {
  const std::string body(3000, 'd');
  std::string bytes;
  {
    LoopbackServer server("HTTP/1.0 200 OK\r\nContent-Length: 3000\r\n\r\n" + body);
    // A proxy named by the environment is ignored: the request reaches the server itself.
    ::setenv("http_proxy", "http://127.0.0.1:1", 1);
    // The query's %20 is passed as it stands, and the request line checked below must carry it
    // unchanged.
    const bool fetched = SystemUrlFetcher().Fetch(server.Url("/cgi-bin/PUBLIC?a%20b"), 1 << 20, bytes);
    ::unsetenv("http_proxy");
    EXPECT_TRUE(fetched);
    EXPECT_EQ(bytes, body);
    // rfind with position 0 can only match at the start, so this checks that the request begins
    // with exactly that line.
    EXPECT_EQ(server.Request().rfind("GET /cgi-bin/PUBLIC?a%20b HTTP/1.1\r\n", 0), 0u) << server.Request();
    EXPECT_EQ(server.Request().find("User-Agent"), std::string::npos) << server.Request();
  }
}

TEST(UrlFetchTest, HttpErrorStatusGivesNothing) {
  // The server sends a body with the 404, but that body must not reach bytes.
  LoopbackServer server("HTTP/1.0 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found");
  std::string bytes = "stale";
  EXPECT_FALSE(SystemUrlFetcher().Fetch(server.Url("/missing.dtd"), 1 << 20, bytes));
  EXPECT_EQ(bytes, "");
}

#endif

}  // namespace
}  // namespace tessaro::platform
