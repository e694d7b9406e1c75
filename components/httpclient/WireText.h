// Conversions between the UTF-16 text of the interface and the bytes that go
// over the wire. UTF-8 and the ANSI code page come from the platform layer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace RESTClient::transport {

// UTF-16 to UTF-8 (an unpaired surrogate becomes U+FFFD). False only when
// the platform conversion fails. May throw std::bad_alloc.
bool ToUtf8(std::u16string_view text, std::string& out);

// `text` as the bytes of a TextEncoding (0 ANSI, 1 UTF-16LE, 2 UTF-8,
// 3 UTF-16BE), no byte order mark. False when the encoding is unknown or the
// platform conversion fails. May throw std::bad_alloc.
bool EncodeText(std::u16string_view text, int32_t encoding, std::vector<uint8_t>& out);

// Header bytes as UTF-16: UTF-8 when they are valid UTF-8, else each byte as
// the code point of the same value (Latin-1), so that nothing is lost.
// AppendHeaderText appends that text to `out`. May throw std::bad_alloc.
std::u16string DecodeHeaderBytes(std::string_view bytes);
void AppendHeaderText(std::string_view bytes, std::u16string& out);

// Whether header bytes, decoded as DecodeHeaderBytes does, equal `name`
// ignoring ASCII case. May throw std::bad_alloc (names beyond ASCII only).
bool HeaderNameEquals(std::string_view bytes, std::u16string_view name);

}  // namespace RESTClient::transport
