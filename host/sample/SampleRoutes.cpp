/*
 * Answers the sample's requests by path alone, apart from what AnswerTokenRoute does with the
 * request it is handed. AnswerSampleRequest compares the path with one route after another, and
 * the first match builds the whole response: status, body and content type. Nothing is kept
 * between requests here. The texts deliberately mix encodings, so each body's bytes have to agree
 * with the charset its response declares.
 */
#include "SampleRoutes.h"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "SampleItems.h"
#include "SampleTokenRoutes.h"

namespace RESTClient::sample {

namespace {

using test::RecordedRequest;
using test::ScriptedResponse;

constexpr const char* kUtf8Text = "text/plain; charset=utf-8";

// This list is written by hand, not derived from the comparisons in AnswerSampleRequest, so a
// route added there has to be added here too.
ScriptedResponse RouteList() {
  return ScriptedResponse::Text(200,
                                "Routes of the restclient loopback sample:\n"
                                "  /hello       UTF-8 text\n"
                                "  /items       a JSON array (UTF-8)\n"
                                "  /latin1      ISO-8859-1 text\n"
                                "  /echo        your request, echoed as text\n"
                                "  /status/NNN  that status, 200 to 599\n"
                                "  /token       a token endpoint (client_credentials; client\n"
                                "               demo-client, secret demo-secret)\n"
                                "  /protected/items\n"
                                "               /items for the bearer of a token from /token\n",
                                kUtf8Text);
}

ScriptedResponse Hello() {
  return ScriptedResponse::Text(200,
                                "Hello from the loopback sample! Gr\u00fc\u00dfe, "
                                "\u3053\u3093\u306b\u3061\u306f \U0001F44B\n",
                                kUtf8Text);
}

// The literal is split after some escapes because \x takes every hex digit that follows: "\xDFe"
// would be read as the single value 0xDFE, which does not fit a char.
ScriptedResponse Latin1() {
  // "Grüße aus Köln, ça va? 25 °C, ½ Preis" in ISO-8859-1 bytes.
  return ScriptedResponse::Text(200,
                                "Gr\xFC\xDF"
                                "e aus K\xF6ln, \xE7"
                                "a va? 25 \xB0"
                                "C, \xBD Preis\n",
                                "text/plain; charset=ISO-8859-1");
}

// No charset in Content-Type: the client decodes the echo with the charset of
// its own request, so a body comes back as it went out.
ScriptedResponse Echo(const RecordedRequest& request) {
  std::string text = request.method + " " + request.target + " " + request.version + "\n";
  for (const test::HeaderField& field : request.headers) {
    text += field.name + ": " + field.value + "\n";
  }
  // The extra newline leaves an empty line between the headers and the body, which is appended
  // byte for byte.
  return ScriptedResponse::Text(200, text + "\n" + request.body, "text/plain");
}

ScriptedResponse Status(std::string_view code) {
  int status = 0;
  const char* end = code.data() + code.size();
  const auto [stop, error] = std::from_chars(code.data(), end, status);
  // The length check turns away "0200", which from_chars would read as 200; "20x" fails on `stop
  // != end`, and "-20" on the range.
  if (code.size() != 3 || error != std::errc() || stop != end || status < 200 || status > 599) {
    return ScriptedResponse::Text(400, "use a status from 200 to 599, e.g. /status/404\n",
                                  kUtf8Text);
  }
  ScriptedResponse response = ScriptedResponse::Status(status);
  std::string body = std::to_string(status);
  // A status without a reason gives just the number, with no trailing space.
  if (!response.reason.empty()) body += " " + response.reason;
  response.headers.push_back({"Content-Type", kUtf8Text});
  response.body = body + "\n";
  return response;
}

}  // namespace

// Outside the anonymous namespace because SampleItems.h declares it for use by other sources.
ScriptedResponse SampleItems() {
  return ScriptedResponse::Text(200,
                                "[{\"id\":1,\"name\":\"Caf\u00e9 au lait\",\"price\":3.2},"
                                "{\"id\":2,\"name\":\"Cr\u00e8me br\u00fbl\u00e9e\",\"price\":5.5},"
                                "{\"id\":3,\"name\":\"Sm\u00f8rrebr\u00f8d\",\"price\":7.9}]\n",
                                "application/json; charset=utf-8");
}

ScriptedResponse AnswerSampleRequest(const RecordedRequest& request) {
  const std::string path = request.path();
  constexpr std::string_view kStatusPrefix = "/status/";
  if (path == "/") return RouteList();
  if (path == "/hello") return Hello();
  if (path == "/items") return SampleItems();
  // An empty answer means the request is not a token route, and the comparisons go on.
  if (std::optional<ScriptedResponse> answer = AnswerTokenRoute(request)) return *answer;
  if (path == "/latin1") return Latin1();
  if (path == "/echo") return Echo(request);
  // "/status/" matches with an empty code and gets the 400 from Status, while "/status" does not
  // match and ends at the 404.
  if (path.starts_with(kStatusPrefix))
    return Status(std::string_view(path).substr(kStatusPrefix.size()));
  return ScriptedResponse::Text(404, "no route " + path + "; GET / lists the routes\n", kUtf8Text);
}

}  // namespace RESTClient::sample
