#include "CurlConnections.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <initializer_list>

namespace RESTClient::transport {

namespace {

// Whether an idle socket holds bytes to read (not just the peer's close):
// one call that neither waits nor takes the byte.
bool HoldsUnaskedBytes(curl_socket_t fd) noexcept {
  char byte = 0;
  return recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

}  // namespace

CurlConnections::CurlConnections() noexcept : multi_(curl_multi_init()) {
  MakeShare();
}

CurlConnections::~CurlConnections() {
  // Every easy handle that used them is gone by now (each lives for one
  // request); the share's cleanup closes the kept connections.
  if (multi_ != nullptr) curl_multi_cleanup(multi_);
  if (share_ != nullptr) curl_share_cleanup(share_);
}

CURLcode CurlConnections::Perform(CURL* handle) noexcept {
  if (multi_ == nullptr) return CURLE_FAILED_INIT;
  CURLMcode multiResult = curl_multi_add_handle(multi_, handle);
  if (multiResult != CURLM_OK) {
    return multiResult == CURLM_OUT_OF_MEMORY ? CURLE_OUT_OF_MEMORY : CURLE_FAILED_INIT;
  }
  int running = 1;
  while (multiResult == CURLM_OK) {
    multiResult = curl_multi_perform(multi_, &running);
    if (multiResult != CURLM_OK || running == 0) break;
    // Returns as soon as a socket or one of libcurl's timers needs it.
    multiResult = curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
  }
  CURLcode result = CURLE_FAILED_INIT;
  if (multiResult == CURLM_OUT_OF_MEMORY) result = CURLE_OUT_OF_MEMORY;
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
    if (message->msg == CURLMSG_DONE && message->easy_handle == handle) {
      result = message->data.result;
    }
  }
  curl_multi_remove_handle(multi_, handle);
  return result;
}

bool CurlConnections::MakeShare() noexcept {
  share_ = curl_share_init();
  if (share_ == nullptr) return false;
  // One object is used by one thread at a time: no locks needed.
  for (curl_lock_data data :
       {CURL_LOCK_DATA_CONNECT, CURL_LOCK_DATA_DNS, CURL_LOCK_DATA_SSL_SESSION}) {
    if (curl_share_setopt(share_, CURLSHOPT_SHARE, data) != CURLSHE_OK) {
      curl_share_cleanup(share_);
      share_ = nullptr;
      return false;
    }
  }
  return true;
}

CURLcode CurlConnections::Attach(CURL* handle, bool plainHttp) noexcept {
  nextPlainHttp_ = plainHttp;
  CURLcode rc = curl_easy_setopt(handle, CURLOPT_SHARE, share_);
  if (rc == CURLE_OK) rc = curl_easy_setopt(handle, CURLOPT_SOCKOPTFUNCTION, &OnSocketOpened);
  if (rc == CURLE_OK) rc = curl_easy_setopt(handle, CURLOPT_SOCKOPTDATA, this);
  if (rc == CURLE_OK) rc = curl_easy_setopt(handle, CURLOPT_CLOSESOCKETFUNCTION, &OnSocketClosed);
  if (rc == CURLE_OK) rc = curl_easy_setopt(handle, CURLOPT_CLOSESOCKETDATA, this);
  return rc;
}

int CurlConnections::OnSocketOpened(void* self, curl_socket_t fd, curlsocktype purpose) noexcept {
  auto& connections = *static_cast<CurlConnections*>(self);
  if (purpose == CURLSOCKTYPE_IPCXN) {
    try {
      connections.sockets_.push_back(Socket{fd, connections.nextPlainHttp_});
    } catch (...) {
      // Not checked, then: libcurl's own rules alone hold for it.
    }
  }
  return CURL_SOCKOPT_OK;
}

int CurlConnections::OnSocketClosed(void* self, curl_socket_t fd) noexcept {
  auto& sockets = static_cast<CurlConnections*>(self)->sockets_;
  sockets.erase(std::remove_if(sockets.begin(), sockets.end(),
                               [fd](const Socket& socket) { return socket.fd == fd; }),
                sockets.end());
  return close(fd);
}

void CurlConnections::DropSpoiledConnections() noexcept {
  // TLS connections are left alone: a record such as a session ticket may
  // rightly wait there.
  const bool spoiled = std::any_of(sockets_.begin(), sockets_.end(), [](const Socket& socket) {
    return socket.plainHttp && HoldsUnaskedBytes(socket.fd);
  });
  if (!spoiled || share_ == nullptr) return;
  curl_share_cleanup(share_);
  share_ = nullptr;
  MakeShare();
}

}  // namespace RESTClient::transport
