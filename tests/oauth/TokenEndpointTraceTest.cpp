// What the component tells the trace file (trace/TraceFacts.h) of a token
// request: the token endpoint's HTTP status, with the error code of the
// answer when it is a registered one (never another code or a
// description, which may echo a secret); nothing while no file is named.
#include <filesystem>
#include <string>
#include <vector>

#include "OAuthFixture.h"
#include "support/TraceCapture.h"

namespace RESTClient::test {
namespace {

using TokenEndpointTrace = OAuthTest;

TEST_F(TokenEndpointTrace, TellsTheStatusAndARegisteredErrorCode) {
  struct Row {
    ScriptedResponse answer;
    int32_t result;
    std::string told;
  };
  const Row rows[] = {
      {JsonAnswer(401, R"({"error":"invalid_client","error_description":"wonderland"})"), 1,
       "401 invalid_client"},
      {JsonAnswer(400, R"({"error":"invalid_grant"})"), 1, "400 invalid_grant"},
      // An unregistered code may be anything the server echoes.
      {JsonAnswer(404, R"({"error":"wonderland","error_description":"no such route"})"), 1, "404"},
      {ScriptedResponse::Status(404), kOAuthHttpError, "404"},
      {ScriptedResponse::Text(200, "<html>", "text/html"), kOAuthNotJson, "200"},
      {JsonAnswer(200, R"({"access_token":"t0k","token_type":"Bearer"})"), 1, "200"},
      {ScriptedResponse::Redirect(302, "/elsewhere"), kOAuthRedirected, "302"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.told);
    const TraceCapture capture;
    server.enqueue(row.answer);
    ResponsePointer response;
    EXPECT_EQ(Send(request, response), row.result);
    EXPECT_EQ(capture.texts(trace::kTokenEndpointFact), std::vector<std::string>{row.told});
  }
}

TEST_F(TokenEndpointTrace, TellsNothingWithoutATraceFileOrAnAnswer) {
  std::string path;
  {
    const TraceCapture capture;
    path = capture.path();
    // No answer at all: nothing to tell.
    ScriptedResponse hangUp;
    hangUp.closeWithoutAnswer = true;
    server.enqueue(hangUp);
    ResponsePointer response;
    EXPECT_EQ(Send(request, response), kOAuthConnectionLost);
    EXPECT_TRUE(capture.texts(trace::kTokenEndpointFact).empty());
  }
  server.enqueue(JsonAnswer(401, R"({"error":"invalid_client"})"));
  ResponsePointer response;
  EXPECT_EQ(Send(request, response), 1);
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace RESTClient::test
