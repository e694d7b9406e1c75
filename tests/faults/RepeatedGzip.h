// Gzip bodies of highly repetitive payloads, made in pieces with zlib so
// that a payload of a gigabyte never has to be held: the bombs of the
// fault tests.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace RESTClient::test {

// One gzip member (zlib, level 9) holding `prefix`, then `piece` `count`
// times, then `suffix`.
std::string GzipOfRepeated(std::string_view prefix, std::string_view piece, size_t count,
                           std::string_view suffix = {});

// One gzip member holding `payload`.
std::string GzipOf(std::string_view payload);

// One gzip member (zlib, level 1) holding `count` bytes of zeros with a
// pseudo-random byte every `every` bytes: data that deflate cannot shrink
// much more than `every` / 4 times, so that a large output comes from a
// gzip body that is not small either.
std::string GzipOfSparseNoise(size_t count, size_t every);

}  // namespace RESTClient::test
