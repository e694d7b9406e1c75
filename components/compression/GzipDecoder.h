// A whole gzip body (RFC 1952) decoded in memory: one member or several in
// a row, each checked against the CRC-32 and ISIZE of its trailer, the
// decoded bytes of all of them one after the other. Zero bytes after the
// last member are padding and ignored; any other byte after a member must
// begin another one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Inflater.h"
#include "OutputBuffer.h"

namespace RESTClient::compression {

// Appends the decoded body to `output`, which must be empty and whose limit
// bounds the body. 1, or a value of CompressionFailure.h; after a failure
// `output` holds unspecified bytes.
int32_t DecodeGzip(const uint8_t* input, size_t length, Inflater& inflater,
                   OutputBuffer& output) noexcept;

}  // namespace RESTClient::compression
