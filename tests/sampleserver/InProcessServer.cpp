/*
 * Runs the sample service behind an HTTP listener in the test process and gives tests the calls to
 * reach it. The constructor loads the settings, gives the service the manual clock and starts the
 * listener, whose handler passes each request to the service. Requests made with get and send
 * still travel over HTTP, through Send and the URL built from the port. ClientToken goes the same
 * way to fetch a token.
 */
#include "InProcessServer.h"

#include "ServerOptions.h"

#include <stdexcept>

namespace RESTClient::sampleserver::test {

namespace {

// Throws on a failed load, so that it can stand in the constructor's initializer list and no
// server is built without settings.
Settings TestSettings(const std::string& path) {
  std::string error;
  std::optional<Settings> settings = LoadSettings(path, error);
  if (!settings) throw std::runtime_error(error);
  return std::move(*settings);
}

std::string Base64(std::string_view bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Three bytes become four characters and a short last group is padded: "ab" makes the group
  // 0x616200, which gives "YWI=".
  for (size_t at = 0; at < bytes.size(); at += 3) {
    // The cast to uint8_t keeps a byte from 0x80 up from being sign-extended over the rest of the
    // group where char is signed.
    uint32_t group = uint32_t{static_cast<uint8_t>(bytes[at])} << 16;
    if (at + 1 < bytes.size()) group |= uint32_t{static_cast<uint8_t>(bytes[at + 1])} << 8;
    if (at + 2 < bytes.size()) group |= static_cast<uint8_t>(bytes[at + 2]);
    out += kAlphabet[(group >> 18) & 0x3F];
    out += kAlphabet[(group >> 12) & 0x3F];
    out += at + 1 < bytes.size() ? kAlphabet[(group >> 6) & 0x3F] : '=';
    out += at + 2 < bytes.size() ? kAlphabet[group & 0x3F] : '=';
  }
  return out;
}

}  // namespace

InProcessServer::InProcessServer(const std::string& settingsPath)
    : service_(TestSettings(settingsPath), clock_.clock()),
      listener_([this](const Request& request) { return service_.answer(request); }) {
  // Port 0 asks the system for a free port; url() needs the one that start returns.
  port_ = listener_.start(kLoopbackAddress, 0);
}

std::string InProcessServer::url(std::string_view pathAndQuery) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(pathAndQuery);
}

Fetched InProcessServer::get(std::string_view path, std::vector<HeaderField> headers) const {
  return Send({"GET", url(path), std::move(headers), std::nullopt});
}

Fetched InProcessServer::send(std::string method, std::string_view path, std::string body,
                              std::vector<HeaderField> headers) const {
  return Send({std::move(method), url(path), std::move(headers), std::move(body)});
}

std::string FormEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // These characters stay as they are; '+' is not among them because it stands for a space, so
    // "a b+c" becomes "a+b%2Bc".
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
        std::string_view("*-._").find(c) != std::string_view::npos) {
      out += c;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

std::string BasicCredentials(std::string_view id, std::string_view secret) {
  // Encoding both parts first turns a ':' in the id into %3A, so the first ':' is always the
  // separator.
  return "Basic " + Base64(FormEncode(id) + ":" + FormEncode(secret));
}

std::string ClientToken(const InProcessServer& server, std::string_view id, std::string_view secret,
                        std::string_view scope) {
  std::string body = "grant_type=client_credentials";
  if (!scope.empty()) body += "&scope=" + FormEncode(scope);
  const Fetched answer = server.send("POST", "/oauth/token", body,
                                     {{"Content-Type", "application/x-www-form-urlencoded"},
                                      {"Authorization", BasicCredentials(id, secret)}});
  if (answer.status != 200) return "";
  return ParsedJson(answer.body).value("access_token", "");
}

Json ParsedJson(std::string_view text) {
  // The last argument turns exceptions off: text that is not JSON gives a discarded value.
  return Json::parse(text, nullptr, false);
}

}  // namespace RESTClient::sampleserver::test
