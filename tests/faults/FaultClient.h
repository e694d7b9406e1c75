// The client side of the fault tests: one real client of the module
// (CreateRestClient, with the components built beside it), reused for every
// request of a test, and the check that ends every row: after whatever the
// hostile peer did, the same client's next request to a well-behaved answer
// succeeds.
#pragma once

#include <cstdint>
#include <string>

#include "restclient/IRestClient.h"
#include "support/HostileServer.h"

namespace RESTClient::test {

class FaultClient {
 public:
  FaultClient();
  ~FaultClient();
  FaultClient(const FaultClient&) = delete;
  FaultClient& operator=(const FaultClient&) = delete;

  // False (with a test failure) when the module or its transport is missing.
  bool ready() const noexcept { return ready_; }
  IRestClient& operator*() const noexcept { return *client_; }
  IRestClient* operator->() const noexcept { return client_; }

  // SendRequestWithoutBody("GET", url); the response text is text().
  int32_t Get(const std::string& url);
  // The text of the last Get; "<null>" when it handed out none.
  std::u16string text() const;
  // The next GET of `server` (which answers kFineAnswer unless a script is
  // queued) gives 1, status 200 and the text "fine".
  void ExpectNextRequestWorks(const HostileServer& server);

 private:
  IRestClient* client_ = nullptr;
  bool ready_ = false;
  const char16_t* out_ = nullptr;
};

// `body` as a complete answer: status line, the header lines given (each
// ending in CR LF), Content-Length, an empty line and the body.
std::string AnswerWith(std::string_view headerLines, std::string_view body,
                       std::string_view statusLine = "HTTP/1.1 200 OK");

}  // namespace RESTClient::test
