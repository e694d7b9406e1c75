// Charset names that the converter cannot open, from the response's
// Content-Type and from the request's: the send fails, hands out no text,
// sends nothing when the request names it, and the client goes on. A
// response's charset is the converter's source: an unknown one of any
// length is kStatusInvalidCharset. A request's charset is its target, whose
// converter name ("NAME//IGNORE") has room for 251 bytes of name: a longer
// one fails before any converter is asked, with kStatusConversionFailed.
#include <gtest/gtest.h>

#include <string>

#include "FaultClient.h"
#include "restclient/StatusCodes.h"
#include "support/HostileServer.h"
#include "support/WideText.h"

namespace RESTClient::test {
namespace {

struct BadCharset {
  const char* name;
  std::string charset;
  int32_t requestResult;  // as the target of a request body's conversion
};

std::ostream& operator<<(std::ostream& out, const BadCharset& row) {
  return out << row.name;
}

const BadCharset kBadCharsets[] = {
    {"Unknown", "x-no-such-charset", kStatusInvalidCharset},
    {"LongestThatFits", std::string(251, 'A'), kStatusInvalidCharset},
    {"OneByteTooLong", std::string(252, 'A'), kStatusConversionFailed},
    {"TenThousandCharacters", std::string(10000, 'A'), kStatusConversionFailed},
    {"TenThousandCharactersOfAKnownPrefix", "UTF-8" + std::string(9995, '8'),
     kStatusConversionFailed},
    {"QuotedAndLong", "\"" + std::string(9998, 'x') + "\"", kStatusConversionFailed},
};

class CharsetFaults : public ::testing::TestWithParam<BadCharset> {
 protected:
  HostileServer server;
  FaultClient client;
};

TEST_P(CharsetFaults, InTheResponseFailWithInvalidCharset) {
  ASSERT_TRUE(client.ready());
  server.enqueue(AnswerScript().write(
      AnswerWith("Content-Type: text/plain; charset=" + GetParam().charset + "\r\n", "body")));
  EXPECT_EQ(client.Get(server.url("/charset")), kStatusInvalidCharset);
  EXPECT_EQ(client.text(), u"<null>");
  client.ExpectNextRequestWorks(server);
}

TEST_P(CharsetFaults, InTheRequestFailAndNothingIsSent) {
  ASSERT_TRUE(client.ready());
  const std::u16string contentType = FromAscii("text/plain; charset=" + GetParam().charset);
  ASSERT_EQ(client->SetRequestHeader(WideString(u"Content-Type"), WideString(contentType), 1),
            kStatusSuccess);
  const char16_t* out = u"untouched";
  EXPECT_EQ(
      client->SendRequestWithBody(u"POST", FromAscii(server.url("/up")).c_str(), u"body", &out),
      GetParam().requestResult);
  EXPECT_EQ(out, nullptr) << "a failed send writes its out pointer";
  EXPECT_EQ(server.requestCount(), 0u);
  ASSERT_EQ(client->ClearRequestHeaders(), kStatusSuccess);
  client.ExpectNextRequestWorks(server);
}

INSTANTIATE_TEST_SUITE_P(Rows, CharsetFaults, ::testing::ValuesIn(kBadCharsets),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace RESTClient::test
