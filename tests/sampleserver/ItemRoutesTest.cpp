// The items collection over HTTP, one exchange after another on one
// server: reads, a create, replacements and updates, deletes, and every
// kind of body and Content-Type the server refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InProcessServer.h"
#include "JsonReply.h"

namespace RESTClient::sampleserver::test {
namespace {

// The collection as a new server holds it. Its ids end at 4, so the first item that a test creates
// gets id 5. It is compared as parsed JSON, so spacing and the order of members do not count.
constexpr const char* kSeed =
    R"([{"id":1,"name":"Café crème","price":3.2,"in_stock":true,"tags":["drink","hot"]},)"
    R"({"id":2,"name":"Bücherregal","price":149.0,"in_stock":false,"tags":["furniture"]},)"
    R"({"id":3,"name":"抹茶セット","price":24.5,"in_stock":true,"tags":["tea","gift"]},)"
    R"({"id":4,"name":"Plain notebook","price":2.75,"in_stock":true,"tags":[]}])";

const HeaderField kJson{"Content-Type", "application/json"};

// Latin-1 bytes equal the first 256 code points, so each one becomes a UTF-16LE unit by adding a
// zero high byte: E9 becomes E9 00.
std::string Utf16LeOfLatin1(std::string_view latin1) {
  std::string out;
  for (char c : latin1) {
    out += c;
    out += '\0';
  }
  return out;
}

// One request and the answer it must get. A body of nullopt sends none, which differs from an
// empty string. An empty location or allow means that the header must be missing or empty.
struct Step {
  std::string method;
  std::string path;
  std::optional<std::string> body;
  std::vector<HeaderField> headers;
  long status;
  // The whole body as JSON, "error:CODE" for an error answer's code, or
  // empty for no body.
  std::string expected;
  std::string location = "";
  std::string allow = "";
};

// Calls Send itself, since server.get fixes the method and server.send always passes a body, while
// steps such as HEAD and DELETE need neither.
void Check(const InProcessServer& server, const Step& step) {
  const std::string shown = step.method + " " + step.path + (step.body ? " " + *step.body : "");
  const Fetched answer = Send({step.method, server.url(step.path), step.headers, step.body});
  EXPECT_EQ(answer.status, step.status) << shown << "\n" << answer.body;
  // An empty expectation is a check too: the answers to HEAD and the 204 of a delete must carry no
  // body at all.
  if (step.expected.empty()) {
    EXPECT_EQ(answer.body, "") << shown;
  } else if (step.expected.starts_with("error:")) {
    // Position 6 is just past "error:", so "error:not_found" compares the code "not_found". The
    // description in the answer is left open.
    EXPECT_EQ(ParsedJson(answer.body).value("error", ""), step.expected.substr(6)) << shown << "\n"
                                                                                   << answer.body;
  } else {
    EXPECT_EQ(ParsedJson(answer.body), ParsedJson(step.expected)) << shown << "\n" << answer.body;
  }
  // Holds for items and errors alike, so a refusal with a body must be labelled as UTF-8 JSON as
  // well.
  if (!answer.body.empty()) {
    EXPECT_EQ(answer.header("Content-Type"), kJsonUtf8) << shown;
  }
  // A missing header reads as "", so a step that names no Location also fails when the server
  // sends one it should not.
  EXPECT_EQ(answer.header("Location").value_or(""), step.location) << shown;
  EXPECT_EQ(answer.header("Allow").value_or(""), step.allow) << shown;
}

TEST(ItemRoutes, CreateReadReplaceUpdateDelete) {
  const InProcessServer server;
  // What the server must make of the first POST: id 5 in place of the 77 sent, in_stock false
  // because it was not sent, and no "x".
  const std::string lamp =
      R"({"id":5,"name":"Lamp","price":19.9,"in_stock":false,"tags":["light"]})";
  // The PUT that leads here sends no tags, and the result has an empty list: a PUT replaces the
  // whole item and does not keep the old "light".
  const std::string deskLamp =
      R"({"id":5,"name":"Desk lamp","price":24,"in_stock":true,"tags":[]})";
  // Reached by a POST of an array of one, and again by a PUT whose id is null. A null id is
  // accepted, whereas id 6 sent to /items/5 is refused.
  const std::string onSale =
      R"({"id":5,"name":"Desk lamp","price":21.5,"in_stock":true,"tags":["sale"]})";
  // The order matters, as the steps share one server: item 5 must be created before it is read,
  // replaced and deleted, and the later 404 answers and the new id 6 depend on that delete. A step
  // inserted among them can change the ids that follow.
  const Step steps[] = {
      {"GET", "/items", {}, {}, 200, kSeed},
      {"GET",
       "/items/3",
       {},
       {},
       200,
       R"({"id":3,"name":"抹茶セット","price":24.5,"in_stock":true,"tags":["tea","gift"]})"},
      {"GET", "/items/99", {}, {}, 404, "error:not_found"},
      // The server gives the id; members it does not know are left out.
      {"POST",
       "/items",
       R"({"name":"Lamp","price":19.9,"tags":["light"],"id":77,"x":1})",
       {kJson},
       201,
       lamp,
       "/items/5"},
      {"GET", "/items/5", {}, {}, 200, lamp},
      {"PUT",
       "/items/5",
       R"({"name":"Desk lamp","price":24,"in_stock":true})",
       {kJson},
       200,
       deskLamp},
      // A table's export of one changed row: an array of one object, POSTed.
      {"POST",
       "/items/5",
       R"([{"id":5,"name":"Desk lamp","price":21.5,"in_stock":true,"tags":["sale"]}])",
       {kJson},
       200,
       onSale},
      {"GET", "/items/5", {}, {}, 200, onSale},
      {"POST",
       "/items/5",
       R"({"id":6,"name":"Desk lamp","price":1})",
       {kJson},
       400,
       "error:invalid_item"},
      {"PUT",
       "/items/5",
       R"({"id":null,"name":"Desk lamp","price":21.5,"in_stock":true,"tags":["sale"]})",
       {kJson},
       200,
       onSale},
      {"PUT", "/items/99", R"({"name":"Ghost","price":1})", {kJson}, 404, "error:not_found"},
      {"DELETE", "/items/5", {}, {}, 204, ""},
      {"DELETE", "/items/5", {}, {}, 404, "error:not_found"},
      {"GET", "/items/5", {}, {}, 404, "error:not_found"},
      // Ids are not given out twice; a body without Content-Type reads as JSON.
      {"POST",
       "/items",
       R"({"name":"Pen","price":1.5,"in_stock":true,"tags":["office"]})",
       {},
       201,
       R"({"id":6,"name":"Pen","price":1.5,"in_stock":true,"tags":["office"]})",
       "/items/6"},
      {"HEAD", "/items/6", {}, {}, 200, ""},
      {"PATCH",
       "/items/6",
       "{}",
       {kJson},
       405,
       "error:method_not_allowed",
       "",
       "GET, HEAD, PUT, POST, DELETE"},
      {"DELETE", "/items", {}, {}, 405, "error:method_not_allowed", "", "GET, HEAD, POST"},
      {"GET", "/items/abc", {}, {}, 404, "error:not_found"},
      {"GET", "/items/0", {}, {}, 404, "error:not_found"},
      {"GET", "/itemsx", {}, {}, 404, "error:not_found"},
  };
  for (const Step& step : steps) Check(server, step);

  const Json items = ParsedJson(server.get("/items").body);
  // The four seed items and the pen. Item 5 is gone, so id 6 stands at index 4. ASSERT stops the
  // test before an index past the end is used.
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[4]["id"], 6);
}

TEST(ItemRoutes, RefusesBodiesThatAreNoItem) {
  const InProcessServer server;
  // Every case is a POST to /items, judged by status and error code; each answer must also have a
  // description that is not empty.
  struct Case {
    std::string body;
    std::vector<HeaderField> headers;
    long status;
    std::string error;
  };
  const HeaderField text{"Content-Type", "text/plain"};
  const HeaderField form{"Content-Type", "application/x-www-form-urlencoded"};
  const HeaderField unknownCharset{"Content-Type", "application/json; charset=x-no-such"};
  // The "//IGNORE" suffix tells some iconv libraries to drop bytes they cannot convert. The name
  // must be refused as unknown, not accepted as UTF-8.
  const HeaderField iconvSuffix{"Content-Type", "application/json; charset=\"UTF-8//IGNORE\""};
  const HeaderField shiftJis{"Content-Type", "application/json; charset=Shift_JIS"};
  // A valid item, so the cases that send it alone can fail only because of their Content-Type.
  // Sent twice in one array it is refused, since a create takes one item.
  const std::string item = R"({"name":"x","price":1})";
  // Text that does not parse or decode is invalid_json, while well-formed JSON of the wrong shape
  // is invalid_item. The byte FF never occurs in UTF-8. In the Shift_JIS case 81 opens a two-byte
  // character and the quote after it cannot complete one, so the charset is known but the text is
  // bad: 400, not 415.
  const Case cases[] = {
      {"{bad", {kJson}, 400, "invalid_json"},
      {"", {kJson}, 400, "invalid_json"},
      {"[1,2]", {kJson}, 400, "invalid_item"},
      {"[]", {kJson}, 400, "invalid_item"},
      {"[" + item + "," + item + "]", {kJson}, 400, "invalid_item"},
      {R"("text")", {kJson}, 400, "invalid_item"},
      {"42", {kJson}, 400, "invalid_item"},
      {R"({"name":"x"})", {kJson}, 400, "invalid_item"},
      {R"({"price":1})", {kJson}, 400, "invalid_item"},
      {R"({"name":1,"price":1})", {kJson}, 400, "invalid_item"},
      {R"({"name":"x","price":"1"})", {kJson}, 400, "invalid_item"},
      {R"({"name":"x","price":1,"in_stock":"yes"})", {kJson}, 400, "invalid_item"},
      {R"({"name":"x","price":1,"tags":"a"})", {kJson}, 400, "invalid_item"},
      {R"({"name":"x","price":1,"tags":[1]})", {kJson}, 400, "invalid_item"},
      {"{\"name\":\"\xFF\",\"price\":1}", {kJson}, 400, "invalid_json"},
      {item, {text}, 415, "unsupported_media_type"},
      {item, {form}, 415, "unsupported_media_type"},
      {item, {{"Content-Type", "json"}}, 415, "unsupported_media_type"},
      {item, {unknownCharset}, 415, "unsupported_charset"},
      {item, {iconvSuffix}, 415, "unsupported_charset"},
      {"{\"name\":\"\x81\",\"price\":1}", {shiftJis}, 400, "invalid_json"},
  };
  for (const Case& c : cases) {
    const Fetched answer = server.send("POST", "/items", c.body, c.headers);
    EXPECT_EQ(answer.status, c.status) << c.body;
    const Json error = ParsedJson(answer.body);
    EXPECT_EQ(error.value("error", ""), c.error) << c.body << "\n" << answer.body;
    EXPECT_FALSE(error.value("error_description", "").empty()) << c.body;
  }
  // Nothing was added.
  EXPECT_EQ(ParsedJson(server.get("/items").body), ParsedJson(kSeed));
}

TEST(ItemRoutes, BodiesInTheCharsetOfTheirContentType) {
  const InProcessServer server;
  // E9 and E8 are the accented letters in Latin-1. These bytes are not valid UTF-8, so the name
  // only comes out right if the server converts by the charset.
  const std::string latin1 = "{\"name\":\"Caf\xE9 cr\xE8me\",\"price\":1}";
  struct Case {
    std::string charset;
    std::string body;
  };
  // All five bodies spell the same name. "UTF-16LE" states its byte order in the name; plain
  // "UTF-16" states it by the byte order mark FF FE in front.
  const Case cases[] = {
      {"ISO-8859-1", latin1},
      {"latin1", latin1},
      {"utf-8", "{\"name\":\"Caf\xC3\xA9 cr\xC3\xA8me\",\"price\":1}"},
      {"UTF-16LE", Utf16LeOfLatin1(latin1)},
      {"UTF-16", "\xFF\xFE" + Utf16LeOfLatin1(latin1)},
  };
  for (const Case& c : cases) {
    const Fetched answer = server.send(
        "POST", "/items", c.body, {{"Content-Type", "application/json; charset=" + c.charset}});
    // A refused body would have no name to compare, so the test stops here.
    ASSERT_EQ(answer.status, 201) << c.charset << "\n" << answer.body;
    // The answer is UTF-8 whatever the charset of the request was.
    EXPECT_EQ(ParsedJson(answer.body)["name"], "Caf\xC3\xA9 cr\xC3\xA8me") << c.charset;
  }
  // Shift_JIS as Windows-31J reads it: 0x5C is the backslash of a JSON escape.
  const Fetched japanese =
      server.send("POST", "/items", "{\"name\":\"\x96\x7B\x92\x49 \\u00e9\",\"price\":1}",
                  {{"Content-Type", "application/json; charset=Shift_JIS"}});
  ASSERT_EQ(japanese.status, 201) << japanese.body;
  // The bytes 96 7B and 92 49 are the first two characters. The last one was sent as a
  // six-character JSON escape, which works only if 5C is still a backslash after decoding.
  EXPECT_EQ(ParsedJson(japanese.body)["name"], "\u672C\u68DA \u00E9");
}

}  // namespace
}  // namespace RESTClient::sampleserver::test
