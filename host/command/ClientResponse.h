// Reading the client's last response, and writing what the run prints.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "ResponseOutput.h"
#include "restclient/IRestClient.h"

namespace RESTClient::host {

inline WideString Wide(std::u16string_view text) {
  return WideString(text.data(), text.size());
}

void Write(std::FILE* out, const std::string& text);

// The status, status text and headers of the client's last response; the
// status is 0 when none arrived.
ResponseHead ReadResponseHead(IRestClient& client);

}  // namespace RESTClient::host
