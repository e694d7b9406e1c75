// gzip (RFC 1952) of a response body, by zlib.
#pragma once

#include <string>
#include <string_view>

namespace RESTClient::sampleserver {

// Throws std::runtime_error when zlib fails (out of memory).
std::string GzipCompress(std::string_view data);

}  // namespace RESTClient::sampleserver
