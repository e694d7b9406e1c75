// The charsets of the sample server's texts: the variants of JSON and of
// plain text that GET offers with ?charset=NAME, and the charsets request
// bodies may come in.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace RESTClient::sampleserver {

struct ResponseCharset;  // Charsets.cpp has the table

// The variant of that name (any case), or null.
const ResponseCharset* FindResponseCharset(std::string_view name);
// Its name as Content-Type gives it: "UTF-8", "ISO-8859-1", "Shift_JIS", "UTF-16".
std::string_view CharsetName(const ResponseCharset& charset);
std::vector<std::string_view> ResponseCharsetNames();

// JSON text (UTF-8) in `charset`. A character that the charset cannot show
// is written as a \uXXXX escape (two for one beyond U+FFFF), which only
// occurs inside JSON strings, so the document reads back the same. UTF-16
// comes little-endian after a byte order mark.
//
// Shift_JIS: a character is written as it is only when Windows-31J reads
// its bytes in the JIS X 0208 table (glibc's SHIFT_JIS) back as the same
// character; any other is escaped (YEN SIGN, OVERLINE, WAVE DASH and the
// like), so both readings agree on everything but 0x5C and 0x7E, which
// Windows-31J and the WHATWG decoder read as '\' and '~' and a strict
// JIS X 0201 reading as YEN SIGN and OVERLINE.
std::string EncodeJson(const ResponseCharset& charset, std::string_view json);

struct TextCharset;  // the charsets of plain text, also in Charsets.cpp

const TextCharset* FindTextCharset(std::string_view name);
// "UTF-8", "ISO-8859-1", "UTF-16", "UTF-16LE" or "UTF-16BE".
std::string_view CharsetName(const TextCharset& charset);
std::vector<std::string_view> TextCharsetNames();

// Plain text (UTF-8) in `charset`. ISO-8859-1 holds only part of Unicode:
// a character beyond it becomes one '?'. UTF-16 comes little-endian after
// a byte order mark, UTF-16LE and UTF-16BE without one.
std::string EncodeText(const TextCharset& charset, std::string_view utf8);

enum class BodyDecoding { kDecoded, kUnknownCharset, kInvalidBytes };

// A request body in the charset its Content-Type names (any that the codec
// knows, CharsetCodec.h; Shift_JIS read as Windows-31J, 0x5C a backslash),
// as UTF-8 in `utf8`.
BodyDecoding DecodeBody(std::string_view charset, std::string_view body, std::string& utf8);

}  // namespace RESTClient::sampleserver
