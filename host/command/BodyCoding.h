// What became of the content coding of the last response. The module
// undoes `gzip` alone (any letter case, spaces around it); `identity` and no
// Content-Encoding are no coding; any other value, a list of codings among
// them (`gzip, deflate`), leaves the body as the server sent it, so that
// what restclient prints or saves of it is still coded.
#pragma once

#include <string>
#include <string_view>

#include "restclient/IRestClient.h"

namespace RESTClient::host {

struct BodyCoding {
  enum class State { kNone, kGzipUndone, kStillCoded };
  State state = State::kNone;
  std::string coding;  // the Content-Encoding value when kStillCoded, as UTF-8
};

// The coding that a Content-Encoding value (as the client reports it, lines
// of that name joined by ", ") leaves on the body.
BodyCoding ClassifyContentEncoding(std::u16string_view value);

// The coding of the client's last response; kNone for an empty body, which
// holds nothing coded.
BodyCoding ReadBodyCoding(IRestClient& client, uint32_t bodyLength);

// For -v: "gzip undone", "still coded with deflate", or empty.
std::string DescribeBodyCoding(const BodyCoding& coding);

// On stderr, when the body of the client's last response is still coded:
// that it is, and what `where` makes of it ("the text printed is read
// from", "-o 'f' holds"). Before the body is printed, so that it also
// explains a body whose text cannot be decoded.
void WarnIfStillCoded(IRestClient& client, const std::string& where);

}  // namespace RESTClient::host
