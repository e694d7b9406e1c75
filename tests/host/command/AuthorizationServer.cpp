/*
 * Plays both an OAuth token endpoint and the resources that its tokens open, inside the test
 * process. The constructor hands the loopback server a callback, which goes through Answer to
 * Token for the path /token and to Resource for any other path. The two halves share lastToken_:
 * Token writes it when it grants a request, and Resource compares the Authorization header with
 * it. A mutex guards that state, since a test can ask for the last token while requests are being
 * answered.
 */
#include "AuthorizationServer.h"

#include <algorithm>
#include <cstdint>

namespace RESTClient::test {

namespace {

constexpr const char* kJson = "application/json";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A '%' without two hex digits after it stays as it is, so broken input never fails. "%2B" becomes
// 2 * 16 + 11 = 43, which is '+', and is not read again as a space.
std::string FormDecoded(const std::string& text) {
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      decoded += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
               HexValue(text[i + 2]) >= 0) {
      decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

ScriptedResponse Json(int status, const std::string& body) {
  return ScriptedResponse::Text(status, body, kJson);
}

// The error code goes into the JSON unescaped, so it must hold no quote or backslash.
ScriptedResponse TokenError(int status, const std::string& error) {
  return Json(status, R"({"error":")" + error + R"("})");
}

bool IsTokenPath(const RecordedRequest& request) {
  return request.path() == "/token";
}

}  // namespace

std::map<std::string, std::string> FormFields(const std::string& body) {
  std::map<std::string, std::string> fields;
  size_t start = 0;
  while (start < body.size()) {
    const size_t end = std::min(body.find('&', start), body.size());
    const std::string pair = body.substr(start, end - start);
    const size_t equals = pair.find('=');
    // The pair is split before it is decoded, so an encoded '&' or '=' stays inside its value:
    // "a=x%26y" gives "x&y". A name without '=' gets an empty value, and of repeated names the
    // last one wins.
    fields[FormDecoded(pair.substr(0, equals))] =
        equals == std::string::npos ? "" : FormDecoded(pair.substr(equals + 1));
    start = end + 1;
  }
  return fields;
}

AuthorizationServer::AuthorizationServer() {
  server_.setHandler([this](const RecordedRequest& request) { return Answer(request); });
}

std::string AuthorizationServer::lastToken() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lastToken_;
}

std::vector<RecordedRequest> AuthorizationServer::tokenRequests() const {
  std::vector<RecordedRequest> found;
  for (const RecordedRequest& request : server_.requests()) {
    if (IsTokenPath(request)) found.push_back(request);
  }
  return found;
}

std::vector<RecordedRequest> AuthorizationServer::resourceRequests() const {
  std::vector<RecordedRequest> found;
  for (const RecordedRequest& request : server_.requests()) {
    if (!IsTokenPath(request)) found.push_back(request);
  }
  return found;
}

// Token and Resource rely on this lock and take none themselves. They must not call lastToken(),
// which would lock the same non-recursive mutex again.
ScriptedResponse AuthorizationServer::Answer(const RecordedRequest& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  return IsTokenPath(request) ? Token(request) : Resource(request);
}

ScriptedResponse AuthorizationServer::Token(const RecordedRequest& request) {
  if (request.method != "POST") return TokenError(405, "invalid_request");
  std::map<std::string, std::string> fields = FormFields(request.body);
  const bool basic = request.header("Authorization") == kClientBasicCredentials;
  const bool inBody = fields["client_id"] == kClientId && fields["client_secret"] == kClientSecret;
  // The special scopes are answered before the grant and the credentials are looked at, and they
  // leave lastToken_ alone. A field that was not sent reads as empty here.
  if (fields["scope"] == "admin") return TokenError(400, "invalid_scope");
  if (fields["scope"] == "empty") return Json(200, R"({"access_token":"","token_type":"Bearer"})");
  if (fields["scope"] == "none") return Json(200, R"({"token_type":"Bearer"})");
  if (fields["scope"] == "html") return ScriptedResponse::Text(200, "<html></html>", "text/html");
  if (fields["scope"] == "slow") {
    ScriptedResponse late = Json(200, R"({"access_token":"late","token_type":"Bearer"})");
    late.delay = std::chrono::seconds(20);
    return late;
  }
  if (fields["grant_type"] == "client_credentials") {
    if (!basic && !inBody) return TokenError(401, "invalid_client");
  } else if (fields["grant_type"] == "password") {
    if (fields["username"] != kUserName || fields["password"] != kPassword) {
      return TokenError(400, "invalid_grant");
    }
  } else {
    return TokenError(400, "unsupported_grant_type");
  }
  // The first token is "tok-1-Qm8x", the second "tok-2-Qm8x". Each replaces the one before, which
  // /items and the others then refuse.
  lastToken_ = "tok-" + std::to_string(++tokensGiven_) + "-Qm8x";
  return Json(
      200, R"({"access_token":")" + lastToken_ + R"(","token_type":"Bearer","expires_in":3600})");
}

ScriptedResponse AuthorizationServer::Resource(const RecordedRequest& request) {
  const std::string path = request.path();
  if (path == "/missing") return ScriptedResponse::Status(404);
  const std::optional<std::string> authorization = request.header("Authorization");
  // Without the check for an empty lastToken_, a bare "Bearer " would be accepted before any token
  // was given.
  const bool authorized = path != "/refusing" && authorization &&
                          ((!lastToken_.empty() && *authorization == "Bearer " + lastToken_) ||
                           *authorization == std::string("Bearer ") + kStaticToken);
  if (!authorized) {
    ScriptedResponse denied = Json(401, R"({"error":"invalid_token"})");
    denied.headers.push_back({"WWW-Authenticate", "Bearer error=\"invalid_token\""});
    return denied;
  }
  if (path == "/items") return Json(200, kItemsJson);
  if (path == "/empty") return Json(200, "[]");
  if (path == "/not-json") return Json(200, "{\"id\":");
  if (path == "/scalar") return Json(200, "42");
  if (path == "/echo") return ScriptedResponse::Text(200, request.body, "text/plain");
  return ScriptedResponse::Status(404);
}

}  // namespace RESTClient::test
