// What the transport tests share: the real component loaded from its built
// file, a fresh transport object and a loopback server for every test, and
// small text helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "module/components/IHttpClient.h"
#include "restclient/TransportFailure.h"
#include "restclient/TransportOptions.h"
#include "support/LoopbackServer.h"
#include "support/TransportLibrary.h"

namespace RESTClient::test {

// The factory of the built tqhttpclient190 library (dlopen once per process).
CreateHttpClientFunction TransportFactory();

// A request's header lines without those that the HTTP library adds on its
// own and the component cannot keep out (IsAddedByTheHttpLibrary: none with
// libcurl, WinHTTP's "Connection: Keep-Alive").
std::vector<HeaderField> LinesSent(const RecordedRequest& request);

// The line an empty header value goes out as: "Name:"; WinHTTP writes every
// line as "Name: value", so "Name: " there.
std::string EmptyValueLine(const std::string& name);

// Each byte as one UTF-16 unit (ASCII and Latin-1 text).
std::u16string Widen(std::string_view bytes);
// The text of a NUL-terminated UTF-16 out-pointer; "<null>" for null.
std::u16string TextOf(const char16_t* text);
std::string Bytes(std::initializer_list<int> values);

class TransportTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // SendNoBody / SendBytes / SendText to a path of the loopback server.
  int32_t Get(std::string_view path, const char16_t* method = u"GET");
  int32_t SendBytesTo(std::string_view path, const char16_t* method, const std::string& bytes);
  int32_t SendTextTo(std::string_view path, const char16_t* method, const char16_t* text,
                     int32_t encoding);

  // The response's header value, body and header block as text.
  std::u16string ResponseHeader(const char16_t* name);
  std::string ResponseBody();
  std::u16string ResponseBlock();
  std::u16string RequestBlock();
  std::u16string StatusText();

  LoopbackServer server;
  IHttpClient* client = nullptr;
};

// The header lines a request carried that the caller set, i.e. without the
// ones HTTP, the component or the library adds (Host, Content-Length,
// User-Agent, Accept, what LinesSent leaves out).
std::vector<HeaderField> CallerHeaders(const RecordedRequest& request);

}  // namespace RESTClient::test
