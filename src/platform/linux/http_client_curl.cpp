// The updater's HTTPS client on libcurl, which checks certificates against
// the system's store (Debian's ca-certificates bundle).
//
// libcurl's own reading of Content-Length fails the transfer on a value that
// is not a number ("abc", "-5") and takes the leading digits of another
// ("0x41F8" is 0, which cuts the body). Here such a value announces nothing:
// libcurl is told to ignore the header, the request asks the server to close
// the connection after its answer, and the body ends where the valid length
// says, or else with the connection.
#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "platform/http_client.hpp"

namespace zelmor::platform {
namespace {

std::string lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

std::string trim(std::string s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  const auto last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

struct Transfer {
  CURL* curl = nullptr;
  const HttpHandlers* handlers = nullptr;
  HttpResponseHead head;
  bool head_sent = false;
  bool skip_body = false;
  bool stopped = false;        // the caller's on_chunk stopped the transfer
  std::uint64_t received = 0;  // body bytes handed on so far

  // The head of the final response, given once.
  bool send_head() {
    if (head_sent) return !skip_body;
    head_sent = true;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &head.status);
    if (head.content_length) head.length = parse_content_length(*head.content_length);
    skip_body = handlers->on_head && !handlers->on_head(head);
    return !skip_body;
  }

  static std::size_t on_header(char* data, std::size_t size, std::size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    const std::string line(data, size * count);
    if (line.starts_with("HTTP/")) {
      // A new response (after a redirect or an interim answer): its own headers.
      t->head.content_length.reset();
      t->head.length.reset();
    } else if (const auto colon = line.find(':'); colon != std::string::npos) {
      if (lower(line.substr(0, colon)) == "content-length") t->head.content_length = trim(line.substr(colon + 1));
    }
    return size * count;
  }

  bool complete() const { return head.length && received >= *head.length; }

  static std::size_t on_body(char* data, std::size_t size, std::size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    if (!t->send_head()) return 0;  // ends the transfer; not an error for the caller
    std::size_t n = size * count;
    // Bytes past the announced length belong to no body of ours.
    if (t->head.length) n = static_cast<std::size_t>(std::min<std::uint64_t>(n, *t->head.length - t->received));
    t->received += n;
    if (t->handlers->on_chunk &&
        !t->handlers->on_chunk(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data), n))) {
      t->stopped = true;
      return 0;
    }
    // The whole body is here; a server that keeps the connection open is not waited for.
    if (t->complete()) return 0;
    return size * count;
  }
};

class CurlClient final : public HttpClient {
 public:
  explicit CurlClient(HttpClientOptions options) : options_(std::move(options)) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  }

  std::optional<std::string> get(const std::string& url, const std::vector<HttpHeader>& headers,
                                 const HttpHandlers& handlers) override {
    CURL* curl = curl_easy_init();
    if (curl == nullptr) return std::string("the HTTP client could not be created");
    curl_slist* list = nullptr;
    for (const HttpHeader& h : headers) list = curl_slist_append(list, (h.name + ": " + h.value).c_str());
    list = curl_slist_append(list, "Connection: close");

    Transfer t;
    t.curl = curl;
    t.handlers = &handlers;
    char error[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, options_.user_agent.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);               // worker threads; no SIGALRM for name look-ups
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, nullptr);   // the package's bytes as sent
    curl_easy_setopt(curl, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);  // framed here, see above
    // A stalled server fails the request instead of holding it for the session.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, options_.stall_seconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, kStallBytesPerSecond);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, options_.stall_seconds);
    if (!options_.test_ca_file.empty()) {
      curl_easy_setopt(curl, CURLOPT_CAINFO, options_.test_ca_file.c_str());
      curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Transfer::on_header);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Transfer::on_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);

    const CURLcode rc = curl_easy_perform(curl);
    std::optional<std::string> failure;
    if (rc == CURLE_WRITE_ERROR && (t.skip_body || t.stopped || t.complete())) {
      // We stopped the body ourselves.
    } else if (rc != CURLE_OK) {
      failure = error[0] != '\0' ? std::string(error) : std::string(curl_easy_strerror(rc));
    } else if (t.send_head() && t.head.length && t.received < *t.head.length) {
      // libcurl's own words for a body cut short, which it no longer sees.
      failure = "transfer closed with " + std::to_string(*t.head.length - t.received) + " bytes remaining to read";
    }
    curl_slist_free_all(list);
    curl_easy_cleanup(curl);
    return failure;
  }

 private:
  HttpClientOptions options_;
};

}  // namespace

std::unique_ptr<HttpClient> make_http_client(HttpClientOptions options) {
  return std::make_unique<CurlClient>(std::move(options));
}

}  // namespace zelmor::platform
