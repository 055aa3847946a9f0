#pragma once
// HTTPS GET for the updater: the response status and the announced length
// first, then the body chunk by chunk as it arrives. Certificates are checked
// against the system's store; no time limit is set, so a slow transfer that
// still moves is never cut.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zelmor::platform {

struct HttpHeader {
  std::string name;
  std::string value;
};

struct HttpResponseHead {
  long status = 0;
  std::optional<std::string> content_length;  // the raw "Content-Length" value, if sent
};

struct HttpHandlers {
  // Once, before any chunk; false skips the body (the request still succeeds).
  std::function<bool(const HttpResponseHead&)> on_head;
  // Each chunk of the body, in arrival order.
  std::function<void(std::span<const std::uint8_t>)> on_chunk;
};

struct HttpClientOptions {
  std::string user_agent;
  // Tests only: a PEM file of the certificate authority of a local test
  // server, trusted instead of the system's store. The program never sets it.
  std::string test_ca_file;
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Only https URLs, redirects included. Returns the client's error text for
  // a connection, certificate or transfer failure, nullopt otherwise.
  virtual std::optional<std::string> get(const std::string& url, const std::vector<HttpHeader>& headers,
                                         const HttpHandlers& handlers) = 0;
};

std::unique_ptr<HttpClient> make_http_client(HttpClientOptions options);

}  // namespace zelmor::platform
