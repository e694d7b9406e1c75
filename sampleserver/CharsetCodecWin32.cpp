#include <windows.h>

#include <string>

#include "CharsetCodec.h"
#include "HttpMessage.h"

namespace RESTClient::sampleserver {

namespace {

constexpr UINT kUtf16Le = 1200;
constexpr UINT kUtf16Be = 1201;
// UTF-16 as iconv reads it: by its byte order mark, big-endian without one
// (RFC 2781); written big-endian after a mark. No code page of its own.
constexpr UINT kUtf16ByMark = 0x10000 + kUtf16Le;
constexpr UINT kShiftJis = 932;

struct NamedCodePage {
  std::string_view name;
  UINT codePage;
  bool jisX0208Only;  // SHIFT_JIS: code page 932 within the JIS X 0208 table
};

// The charsets that the server knows on Windows, by the names that iconv
// gives them.
constexpr NamedCodePage kCodePages[] = {
    {"UTF-8", CP_UTF8, false},      {"UTF8", CP_UTF8, false},
    {"US-ASCII", 20127, false},     {"ASCII", 20127, false},
    {"ISO-8859-1", 28591, false},   {"ISO_8859-1", 28591, false},
    {"LATIN1", 28591, false},       {"ISO-8859-2", 28592, false},
    {"ISO-8859-5", 28595, false},   {"ISO-8859-7", 28597, false},
    {"ISO-8859-15", 28605, false},  {"WINDOWS-1250", 1250, false},
    {"WINDOWS-1251", 1251, false},  {"WINDOWS-1252", 1252, false},
    {"CP1252", 1252, false},        {"KOI8-R", 20866, false},
    {"SHIFT_JIS", kShiftJis, true}, {"SJIS", kShiftJis, true},
    {"CP932", kShiftJis, false},    {"WINDOWS-31J", kShiftJis, false},
    {"EUC-JP", 20932, false},       {"GBK", 936, false},
    {"GB2312", 936, false},         {"BIG5", 950, false},
    {"EUC-KR", 949, false},         {"UTF-16LE", kUtf16Le, false},
    {"UTF-16BE", kUtf16Be, false},  {"UTF-16", kUtf16ByMark, false},
};

const NamedCodePage* FindCodePage(std::string_view name) {
  for (const NamedCodePage& entry : kCodePages) {
    if (EqualsIgnoringCase(entry.name, name)) return &entry;
  }
  return nullptr;
}

bool IsLead(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Two bytes of code page 932 that glibc's SHIFT_JIS (JIS X 0208) reads as
// the same character: outside its table are rows 9 to 15 (NEC's special
// characters among them), rows beyond 84 (NEC's and IBM's extensions), and
// six cells that the two map to different characters (WAVE DASH and
// FULLWIDTH TILDE, DOUBLE VERTICAL LINE and PARALLEL TO, MINUS SIGN and
// FULLWIDTH HYPHEN-MINUS, and the cent, pound and not signs).
bool IsJisX0208Pair(unsigned char lead, unsigned char trail) {
  const bool row = (lead >= 0x81 && lead <= 0x84) || (lead >= 0x88 && lead <= 0x9F) ||
                   (lead >= 0xE0 && lead <= 0xE9) || (lead == 0xEA && trail <= 0xA4);
  const unsigned pair = (static_cast<unsigned>(lead) << 8) | trail;
  return row && pair != 0x8160 && pair != 0x8161 && pair != 0x817C && pair != 0x8191 &&
         pair != 0x8192 && pair != 0x81CA;
}

// Single bytes of JIS X 0201 as glibc reads them: ASCII but 0x5C and 0x7E
// (YEN SIGN and OVERLINE there), and the halfwidth katakana.
bool IsJisX0201Byte(unsigned char byte) {
  return (byte < 0x80 && byte != 0x5C && byte != 0x7E) || (byte >= 0xA1 && byte <= 0xDF);
}

bool WithinJisX0208(std::string_view bytes) {
  for (size_t at = 0; at < bytes.size(); ++at) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (!IsLead(byte)) {
      if (!IsJisX0201Byte(byte)) return false;
      continue;
    }
    if (at + 1 >= bytes.size()) return false;
    if (!IsJisX0208Pair(byte, static_cast<unsigned char>(bytes[++at]))) return false;
  }
  return true;
}

std::optional<std::wstring> WideFrom(UINT codePage, std::string_view bytes) {
  if (bytes.empty()) return std::wstring();
  if (codePage == kUtf16ByMark) {
    if (bytes.starts_with("\xFF\xFE")) return WideFrom(kUtf16Le, bytes.substr(2));
    if (bytes.starts_with("\xFE\xFF")) return WideFrom(kUtf16Be, bytes.substr(2));
    return WideFrom(kUtf16Be, bytes);
  }
  if (codePage == kUtf16Le || codePage == kUtf16Be) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    std::wstring wide;
    for (size_t at = 0; at < bytes.size(); at += 2) {
      const auto first = static_cast<unsigned char>(bytes[at]);
      const auto second = static_cast<unsigned char>(bytes[at + 1]);
      wide += static_cast<wchar_t>(codePage == kUtf16Le ? first | (second << 8)
                                                        : (first << 8) | second);
    }
    return wide;
  }
  const int size = static_cast<int>(bytes.size());
  const int length =
      MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), length);
  return wide;
}

std::optional<std::string> BytesFrom(UINT codePage, std::wstring_view wide) {
  if (codePage == kUtf16ByMark) {
    const std::optional<std::string> bytes = BytesFrom(kUtf16Be, wide);
    return bytes ? std::optional<std::string>("\xFE\xFF" + *bytes) : std::nullopt;
  }
  if (wide.empty()) return std::string();
  if (codePage == kUtf16Le || codePage == kUtf16Be) {
    std::string bytes;
    for (const wchar_t unit : wide) {
      const auto low = static_cast<char>(unit & 0xFF);
      const auto high = static_cast<char>(unit >> 8);
      bytes += codePage == kUtf16Le ? low : high;
      bytes += codePage == kUtf16Le ? high : low;
    }
    return bytes;
  }
  const int size = static_cast<int>(wide.size());
  // UTF-8 takes neither the flag nor the default-character check, and
  // refuses a lone surrogate with WC_ERR_INVALID_CHARS.
  const bool utf8 = codePage == CP_UTF8;
  const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL usedDefault = FALSE;
  BOOL* const defaultCheck = utf8 ? nullptr : &usedDefault;
  const int length =
      WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, defaultCheck);
  if (length <= 0 || usedDefault) return std::nullopt;
  std::string bytes(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(codePage, flags, wide.data(), size, bytes.data(), length, nullptr,
                      defaultCheck);
  return bytes;
}

}  // namespace

struct CharsetCodec::State {
  const NamedCodePage* codePage = nullptr;
};

CharsetCodec::CharsetCodec(const char* name) : state_(std::make_unique<State>()) {
  state_->codePage = FindCodePage(name);
}

CharsetCodec::~CharsetCodec() = default;

bool CharsetCodec::valid() const {
  return state_->codePage != nullptr;
}

std::optional<std::string> CharsetCodec::fromUtf8(std::string_view utf8) {
  if (!valid()) return std::nullopt;
  const std::optional<std::wstring> wide = WideFrom(CP_UTF8, utf8);
  if (!wide) return std::nullopt;
  std::optional<std::string> bytes = BytesFrom(state_->codePage->codePage, *wide);
  if (bytes && state_->codePage->jisX0208Only && !WithinJisX0208(*bytes)) return std::nullopt;
  return bytes;
}

std::optional<std::string> CharsetCodec::toUtf8(std::string_view bytes) {
  if (!valid()) return std::nullopt;
  if (state_->codePage->jisX0208Only && !WithinJisX0208(bytes)) return std::nullopt;
  const std::optional<std::wstring> wide = WideFrom(state_->codePage->codePage, bytes);
  if (!wide) return std::nullopt;
  return BytesFrom(CP_UTF8, *wide);
}

}  // namespace RESTClient::sampleserver
