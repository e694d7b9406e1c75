#include "Charsets.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "CharsetCodec.h"
#include "HttpMessage.h"

namespace RESTClient::sampleserver {

struct ResponseCharset {
  std::string_view name;
  const char* encoder;  // the codec's name (CharsetCodec.h)
  const char*
      checking;  // the codec's name of a table that must read the bytes back the same, or null
  bool byteOrderMark;
};

struct TextCharset {
  std::string_view name;
  const char* encoder;             // the codec's name
  std::string_view byteOrderMark;  // written before the text
  bool partial;                    // holds only part of Unicode: the rest becomes '?'
};

namespace {

constexpr ResponseCharset kCharsets[] = {
    {"UTF-8", "UTF-8", nullptr, false},
    {"ISO-8859-1", "ISO-8859-1", nullptr, false},
    {"Shift_JIS", "SHIFT_JIS", "CP932", false},
    {"UTF-16", "UTF-16LE", nullptr, true},
};

constexpr TextCharset kTextCharsets[] = {
    {"UTF-8", "UTF-8", "", false},
    {"ISO-8859-1", "ISO-8859-1", "", true},
    {"UTF-16", "UTF-16LE", "\xFF\xFE", false},
    {"UTF-16LE", "UTF-16LE", "", false},
    {"UTF-16BE", "UTF-16BE", "", false},
};

// The length of the UTF-8 sequence that starts with `lead` (valid input).
size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

uint32_t CodePoint(std::string_view sequence) {
  const auto byte = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(sequence[at]));
  };
  switch (sequence.size()) {
    case 2:
      return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    case 3:
      return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    default:
      return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) |
             (byte(3) & 0x3F);
  }
}

void AppendEscape(std::string& out, uint32_t unit) {
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(unit));
  out += escape;
}

void AppendEscapes(std::string& out, uint32_t point) {
  if (point < 0x10000) {
    AppendEscape(out, point);
    return;
  }
  point -= 0x10000;
  AppendEscape(out, 0xD800 + (point >> 10));
  AppendEscape(out, 0xDC00 + (point & 0x3FF));
}

std::runtime_error CannotConvert(const char* charset) {
  return std::runtime_error(std::string("cannot convert to ") + charset);
}

// All of `utf8` through the codec; for charsets that hold every character.
std::string EncodeWhole(const char* encoder, std::string_view utf8) {
  CharsetCodec codec(encoder);
  std::optional<std::string> bytes = codec.valid() ? codec.fromUtf8(utf8) : std::nullopt;
  if (!bytes) throw CannotConvert(encoder);
  return std::move(*bytes);
}

// Appends what stands for a character the charset cannot show.
using Substitute = void (*)(std::string& out, std::string_view sequence);

// Character by character, for charsets that ASCII is part of: ASCII as it
// is, the rest through the table, or `substitute` where the table has no
// such character (or `checking` reads it back as another).
std::string EncodeEachCharacter(const char* encoder, const char* checking, std::string_view utf8,
                                Substitute substitute) {
  CharsetCodec codec(encoder);
  std::optional<CharsetCodec> checker;
  if (checking != nullptr) checker.emplace(checking);
  if (!codec.valid() || (checker && !checker->valid())) throw CannotConvert(encoder);
  std::string out;
  out.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    const size_t length =
        std::min(SequenceLength(static_cast<unsigned char>(utf8[at])), utf8.size() - at);
    const std::string_view sequence = utf8.substr(at, length);
    at += length;
    if (length == 1) {
      out += sequence;
      continue;
    }
    const std::optional<std::string> bytes = codec.fromUtf8(sequence);
    if (bytes && (!checker || checker->toUtf8(*bytes) == sequence)) {
      out += *bytes;
    } else {
      substitute(out, sequence);
    }
  }
  return out;
}

}  // namespace

const ResponseCharset* FindResponseCharset(std::string_view name) {
  for (const ResponseCharset& charset : kCharsets) {
    if (EqualsIgnoringCase(charset.name, name)) return &charset;
  }
  return nullptr;
}

std::string_view CharsetName(const ResponseCharset& charset) {
  return charset.name;
}

std::vector<std::string_view> ResponseCharsetNames() {
  std::vector<std::string_view> names;
  for (const ResponseCharset& charset : kCharsets) names.push_back(charset.name);
  return names;
}

std::string EncodeJson(const ResponseCharset& charset, std::string_view json) {
  if (charset.encoder == std::string_view("UTF-8")) return std::string(json);
  if (charset.byteOrderMark) return "\xFF\xFE" + EncodeWhole(charset.encoder, json);
  return EncodeEachCharacter(
      charset.encoder, charset.checking, json,
      [](std::string& out, std::string_view sequence) { AppendEscapes(out, CodePoint(sequence)); });
}

const TextCharset* FindTextCharset(std::string_view name) {
  for (const TextCharset& charset : kTextCharsets) {
    if (EqualsIgnoringCase(charset.name, name)) return &charset;
  }
  return nullptr;
}

std::string_view CharsetName(const TextCharset& charset) {
  return charset.name;
}

std::vector<std::string_view> TextCharsetNames() {
  std::vector<std::string_view> names;
  for (const TextCharset& charset : kTextCharsets) names.push_back(charset.name);
  return names;
}

std::string EncodeText(const TextCharset& charset, std::string_view utf8) {
  if (!charset.partial)
    return std::string(charset.byteOrderMark) + EncodeWhole(charset.encoder, utf8);
  return EncodeEachCharacter(charset.encoder, nullptr, utf8,
                             [](std::string& out, std::string_view) { out += '?'; });
}

BodyDecoding DecodeBody(std::string_view charset, std::string_view body, std::string& utf8) {
  if (charset.empty() || charset.find('/') != std::string_view::npos) {
    return BodyDecoding::kUnknownCharset;  // "//IGNORE" and the like are iconv's, not charsets
  }
  const std::string source =
      EqualsIgnoringCase(charset, "Shift_JIS") ? "CP932" : std::string(charset);
  CharsetCodec decoder(source.c_str());
  if (!decoder.valid()) return BodyDecoding::kUnknownCharset;
  std::optional<std::string> text = decoder.toUtf8(body);
  if (!text) return BodyDecoding::kInvalidBytes;
  utf8 = std::move(*text);
  return BodyDecoding::kDecoded;
}

}  // namespace RESTClient::sampleserver
