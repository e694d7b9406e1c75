/*
 * Wraps one module client for the fault tests. The constructor creates it and probes it with a
 * call that sends nothing, Get keeps the pointer the send hands out in out_, and text() copies
 * from that pointer, so it describes the latest Get alone.
 */
#include "FaultClient.h"

#include <gtest/gtest.h>

#include "restclient/RestClientModule.h"
#include "restclient/StatusCodes.h"
#include "support/WideText.h"

namespace RESTClient::test {

FaultClient::FaultClient() : client_(CreateRestClient()) {
  // ClearRequestHeaders answers -1 when the transport did not load.
  ready_ = client_ != nullptr && client_->ClearRequestHeaders() == kStatusSuccess;
  if (!ready_) ADD_FAILURE() << "no client with the real transport";
}

FaultClient::~FaultClient() {
  if (client_ != nullptr) client_->Destroy();
}

int32_t FaultClient::Get(const std::string& url) {
  // Cleared first, so a send that fails without writing cannot leave the previous answer's text to
  // be read.
  out_ = nullptr;
  return client_->SendRequestWithoutBody(u"GET", FromAscii(url).c_str(), &out_);
}

std::u16string FaultClient::text() const {
  return out_ == nullptr ? u"<null>" : std::u16string(out_);
}

void FaultClient::ExpectNextRequestWorks(const HostileServer& server) {
  EXPECT_EQ(Get(server.url("/next")), kStatusSuccess) << "the client did not recover";
  EXPECT_EQ(client_->GetResponseStatusCode(), 200);
  EXPECT_EQ(text(), u"fine");
}

std::string AnswerWith(std::string_view headerLines, std::string_view body,
                       std::string_view statusLine) {
  // Content-Length is counted from body, so headerLines should not bring its own.
  std::string answer(statusLine);
  answer += "\r\n";
  answer += headerLines;
  answer += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  answer += body;
  return answer;
}

}  // namespace RESTClient::test
