#pragma once
// HTTPS GET for the updater: the response status and the announced length
// first, then the body chunk by chunk as it arrives. Certificates are checked
// against the system's store. A slow transfer that still moves is never cut;
// one that stalls (nothing, or next to nothing, for `stall_seconds`) is.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelmor::platform {

struct HttpHeader {
  std::string name;
  std::string value;
};

struct HttpResponseHead {
  long status = 0;
  std::optional<std::string> content_length;  // the raw "Content-Length" value, if sent
  // That value as a size; absent when none was sent or it is not a number,
  // and then the body runs to the end of the connection.
  std::optional<std::uint64_t> length;
};

struct HttpHandlers {
  // Once, before any chunk; false skips the body (the request still succeeds).
  std::function<bool(const HttpResponseHead&)> on_head;
  // Each chunk of the body, in arrival order; false stops the transfer there
  // (the request still succeeds: the caller knows why it stopped).
  std::function<bool(std::span<const std::uint8_t>)> on_chunk;
};

// Below this many bytes a second for `stall_seconds` a transfer has stalled.
inline constexpr long kStallBytesPerSecond = 1024;

struct HttpClientOptions {
  std::string user_agent;
  // Tests only: a PEM file of the certificate authority of a local test
  // server, trusted instead of the system's store. The program never sets it.
  std::string test_ca_file;
  // How long a connection may take, and how long a transfer may stay below
  // kStallBytesPerSecond, before it fails.
  long stall_seconds = 30;
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Only https URLs, redirects included. Returns the client's error text for
  // a connection, certificate or transfer failure (a body shorter than its
  // announced length included), nullopt otherwise.
  virtual std::optional<std::string> get(const std::string& url, const std::vector<HttpHeader>& headers,
                                         const HttpHandlers& handlers) = 0;
};

std::unique_ptr<HttpClient> make_http_client(HttpClientOptions options);

// A Content-Length value as an unsigned 64-bit decimal ("+" allowed, nothing
// else around the digits); nullopt for anything else.
std::optional<std::uint64_t> parse_content_length(std::string_view value);

}  // namespace zelmor::platform
