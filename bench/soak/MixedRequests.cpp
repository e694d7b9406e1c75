/*
 * Sends one request of the cycle and compares what the client hands back with literals that mirror
 * the answers in SoakServer.cpp, so the two files must change together. Make resets the headers
 * and picks the helper by number; each helper stops at its first mismatch and passes the reason up
 * through Fail.
 */
#include "MixedRequests.h"

#include "datatable/DataTable.h"
#include "restclient/StatusCodes.h"
#include "restclient/TextEncoding.h"

namespace RESTClient::bench {

namespace {

// Makes text printable for failure messages: each UTF-16 unit beyond ASCII turns into one question
// mark, so a surrogate pair gives two.
std::string Narrow(std::u16string_view text) {
  std::string out;
  for (char16_t unit : text) out += unit < 0x80 ? static_cast<char>(unit) : '?';
  return out;
}

// Returns false so that a caller can store the reason and leave in one statement.
bool Fail(std::string& failure, std::string what) {
  failure = std::move(what);
  return false;
}

}  // namespace

// Client and server are held by reference and must outlive this object.
MixedRequests::MixedRequests(IRestClient& client, const SoakServer& server)
    : client_(client), server_(server) {
  client_.SetDelegate(&client_);
}

// Widens byte by byte, which is right only while the URL is plain ASCII.
std::u16string MixedRequests::Url(const char* path) const {
  const std::string url = server_.url(path);
  return std::u16string(url.begin(), url.end());
}

bool MixedRequests::Make(size_t n, std::string& failure) {
  const std::string id = std::to_string(n);
  // Clearing first keeps the Content-Type that Echo sets from reaching the next request.
  if (client_.ClearRequestHeaders() != kStatusSuccess ||
      client_.SetRequestHeader(WideString(u"X-Request"),
                               WideString(std::u16string(id.begin(), id.end())),
                               1) != kStatusSuccess) {
    return Fail(failure, "request headers refused");
  }
  // Request 1007 gives 7, a DELETE. Only 9 reaches the default today; a larger kRequestKinds would
  // send new kinds there too unless they get a case.
  switch (n % kRequestKinds) {
    case 0:
      return Get("/text", u"hello, soak", failure);
    case 1:
      return Echo(u"POST", u"application/json; charset=utf-8", failure);
    case 2:
      return Get("/gzip",
                 u"[{\"id\":1,\"name\":\"desk\",\"price\":120.5},{\"id\":2,\"name\":\"lamp\","
                 u"\"price\":35},{\"id\":3,\"name\":\"chair\",\"price\":null}]",
                 failure);
    case 3:
      return Get("/latin1", u"caf\u00e9 cr\u00e8me", failure);
    case 4:
      // The server sends six Shift_JIS bytes for these three characters, so a match proves the
      // decoding.
      return Get("/sjis", u"\u65e5\u672c\u8a9e", failure);
    case 5:
      return Echo(u"PUT", u"text/plain; charset=ISO-8859-1", failure);
    case 6:
      return Headers(failure);
    case 7:
      return Delete(failure);
    case 8:
      return Retrieve(failure);
    default:
      return DetectedText(failure);
  }
}

bool MixedRequests::Get(const char* path, const std::u16string& expected, std::string& failure) {
  const char16_t* text = nullptr;
  const int32_t result = client_.SendRequestWithoutBody(u"GET", Url(path).c_str(), &text);
  if (result != kStatusSuccess)
    return Fail(failure, std::string(path) + ": " + std::to_string(result));
  // The null test must come first, since comparing a string with a null pointer is undefined.
  if (text == nullptr || expected != text) {
    return Fail(failure, std::string(path) + " gave " + (text ? Narrow(text) : "no text"));
  }
  return true;
}

bool MixedRequests::Echo(const char16_t* method, const char16_t* contentType,
                         std::string& failure) {
  // Every character here exists in ISO-8859-1 as well as in UTF-8, so the text can survive the
  // round trip in either charset, though the bytes differ: ö is one byte in the first and two in
  // the second.
  static const char16_t kBody[] = u"{\"city\":\"K\u00f6ln\",\"note\":\"na\u00efve caf\u00e9\"}";
  if (client_.SetRequestHeader(WideString(u"Content-Type"), WideString(contentType), 1) !=
      kStatusSuccess) {
    return Fail(failure, "Content-Type refused");
  }
  const char16_t* text = nullptr;
  const int32_t result = client_.SendRequestWithBody(method, Url("/echo").c_str(), kBody, &text);
  if (result != kStatusSuccess) return Fail(failure, "/echo: " + std::to_string(result));
  if (text == nullptr || std::u16string_view(text) != kBody) {
    return Fail(failure, "/echo gave " + (text ? Narrow(text) : "no text"));
  }
  return true;
}

bool MixedRequests::Headers(std::string& failure) {
  const char16_t* text = nullptr;
  if (client_.SendRequestWithoutBody(u"GET", Url("/headers").c_str(), &text) != kStatusSuccess) {
    return Fail(failure, "/headers failed");
  }
  // Asked for in lower case while the server sends X-Field-7, so the lookup has to ignore case.
  if (client_.GetResponseHeader(WideString(u"x-field-7")) != u"value 7") {
    return Fail(failure, "/headers: X-Field-7 missing");
  }
  // Number 19 is the last of the twenty fields the server adds.
  if (client_.GetResponseHeaders().view().find(u"X-Field-19: value 19") ==
      std::u16string_view::npos) {
    return Fail(failure, "/headers: the block misses X-Field-19");
  }
  if (client_.GetResponseStatusText() != u"OK") return Fail(failure, "/headers: status text");
  return true;
}

bool MixedRequests::Delete(std::string& failure) {
  const char16_t* text = nullptr;
  if (client_.SendRequestWithoutBody(u"DELETE", Url("/item").c_str(), &text) != kStatusSuccess ||
      client_.GetResponseStatusCode() != 204) {
    return Fail(failure, "/item: no 204");
  }
  return true;
}

bool MixedRequests::Retrieve(std::string& failure) {
  DataTable table;
  const int32_t result = client_.RetrieveGet2(&table, Url("/rows").c_str());
  if (result != kStatusSuccess) return Fail(failure, "/rows: " + std::to_string(result));
  // The rows are three objects, each with id, name and price; the null price still counts within
  // its column.
  if (table.RowCount() != 3 || table.ColumnCount() != 3) return Fail(failure, "/rows: wrong table");
  return true;
}

bool MixedRequests::DetectedText(std::string& failure) {
  const char16_t* text = nullptr;
  // The server names no charset here, so the byte order mark is the clue to the encoding. It stays
  // in the text as U+FEFF, which makes three units in all.
  if (client_.SendRequestWithoutBody(u"GET", Url("/utf16").c_str(), &text) != kStatusSuccess ||
      text == nullptr || std::u16string_view(text) != u"\uFEFFok") {
    return Fail(failure, "/utf16: not detected");
  }
  const char16_t* asUtf16 = nullptr;
  // Reads the same response again with the encoding named, and expects the same text, mark
  // included.
  if (client_.GetResponseTextAs(&asUtf16, EncodingUtf16Le) != kStatusSuccess ||
      asUtf16 == nullptr || std::u16string_view(asUtf16) != u"\uFEFFok") {
    return Fail(failure, "/utf16: GetResponseTextAs");
  }
  return true;
}

}  // namespace RESTClient::bench
