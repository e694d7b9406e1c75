// The connections that the requests of one transport object keep alive for
// each other. Every request runs on an easy handle of its own (libcurl 7.88
// reads freed memory when a reused handle meets a response whose first
// header line is folded, curl_easy_reset or not); the handles share a connection cache, the DNS
// cache and the TLS sessions through a curl_share, so a connection still
// serves one request after the other. They run on one multi handle kept
// for the object's life: curl_easy_perform would make and end a multi
// handle for every fresh easy handle, which costs more than the request.
//
// A kept plain-http connection on which the server sent something unasked
// (more body than it announced, an answer to no request) would hand those
// bytes to the next request as its response: such a connection is found
// before a request and the kept connections are given up.
#pragma once

#include <curl/curl.h>

#include <vector>

namespace RESTClient::transport {

class CurlConnections {
 public:
  CurlConnections() noexcept;
  ~CurlConnections();
  CurlConnections(const CurlConnections&) = delete;
  CurlConnections& operator=(const CurlConnections&) = delete;

  // False when libcurl could not make the share or the multi handle.
  bool usable() const noexcept { return share_ != nullptr && multi_ != nullptr; }

  // Lets the handle use the kept connections; `plainHttp`: the request
  // speaks plain HTTP on its sockets (an http URL), so that they can be
  // checked for unasked bytes.
  CURLcode Attach(CURL* handle, bool plainHttp) noexcept;

  // Runs the attached handle's transfer to its end, as curl_easy_perform
  // would, and answers its result.
  CURLcode Perform(CURL* handle) noexcept;

  // Before a request: gives up every kept connection when one of the plain
  // ones holds bytes that no request asked for.
  void DropSpoiledConnections() noexcept;

 private:
  struct Socket {
    curl_socket_t fd;
    bool plainHttp;
  };

  static int OnSocketOpened(void* self, curl_socket_t fd, curlsocktype purpose) noexcept;
  static int OnSocketClosed(void* self, curl_socket_t fd) noexcept;
  bool MakeShare() noexcept;

  // The sockets libcurl opened and has not closed yet. Declared before the
  // share, whose cleanup closes sockets through OnSocketClosed.
  std::vector<Socket> sockets_;
  bool nextPlainHttp_ = false;  // of the request being attached
  CURLSH* share_ = nullptr;
  CURLM* multi_ = nullptr;  // ends before the share
};

}  // namespace RESTClient::transport
