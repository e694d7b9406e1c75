// The body the compression benchmark decodes: JSON-like text (an array of
// small records), the same bytes on every run, and its gzip form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace RESTClient::bench {

// Exactly `size` bytes of a JSON array of records, from a fixed seed.
std::string MakeJsonLikeBody(size_t size);

// One gzip member of `body`, zlib level 6 (what servers commonly send).
std::vector<uint8_t> GzipLevel6(const std::string& body);

}  // namespace RESTClient::bench
