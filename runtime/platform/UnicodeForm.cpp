/*
 * Maps charset names to a Unicode encoding form and byte order through one constant table.
 * FindUnicodeForm strips the options from the name, compares the rest with the entries in turn and
 * returns the form of the first match. The table is fixed at compile time, so lookups share no
 * mutable state.
 */
#include "platform/UnicodeForm.h"

#include <bit>
#include <string_view>

#include "platform/CharsetName.h"
#include "text/AsciiCase.h"

namespace RESTClient::platform {
namespace {

using Kind = UnicodeForm::Kind;
using Order = UnicodeForm::Order;

// Resolved for the target machine: where it is little-endian, kNative is kLittle and kSwapped is
// kBig, so UCS-2-INTERNAL means the same as UCS-2LE and UCS-2-SWAPPED the same as UCS-2BE.
constexpr Order kNative = std::endian::native == std::endian::little ? Order::kLittle : Order::kBig;
constexpr Order kSwapped = kNative == Order::kLittle ? Order::kBig : Order::kLittle;

struct NamedForm {
  std::string_view name;
  UnicodeForm form;
};

// Names stand here without options, because the lookup compares whole names after stripping them.
// UTF-8 has no byte order, so its kBig only fills the field.
constexpr NamedForm kForms[] = {
    {"UTF-8", {Kind::kUtf8, Order::kBig}},
    {"UTF8", {Kind::kUtf8, Order::kBig}},
    {"UTF-16", {Kind::kUtf16, Order::kMarked}},
    {"UTF16", {Kind::kUtf16, Order::kMarked}},
    {"UTF-16BE", {Kind::kUtf16, Order::kBig}},
    {"UTF16BE", {Kind::kUtf16, Order::kBig}},
    {"UTF-16LE", {Kind::kUtf16, Order::kLittle}},
    {"UTF16LE", {Kind::kUtf16, Order::kLittle}},
    {"UCS-2", {Kind::kUcs2, Order::kMarked}},
    {"UCS2", {Kind::kUcs2, Order::kMarked}},
    {"ISO-10646-UCS-2", {Kind::kUcs2, Order::kMarked}},
    {"CSUNICODE", {Kind::kUcs2, Order::kMarked}},
    {"UCS-2BE", {Kind::kUcs2, Order::kBig}},
    {"UCS2BE", {Kind::kUcs2, Order::kBig}},
    {"UNICODEBIG", {Kind::kUcs2, Order::kBig}},
    {"UNICODE-1-1", {Kind::kUcs2, Order::kBig}},
    {"CSUNICODE11", {Kind::kUcs2, Order::kBig}},
    {"UCS-2LE", {Kind::kUcs2, Order::kLittle}},
    {"UCS2LE", {Kind::kUcs2, Order::kLittle}},
    {"UNICODELITTLE", {Kind::kUcs2, Order::kLittle}},
    {"UCS-2-INTERNAL", {Kind::kUcs2, kNative}},
    {"UCS-2-SWAPPED", {Kind::kUcs2, kSwapped}},
    {"UTF-32", {Kind::kUtf32, Order::kMarked}},
    {"UTF32", {Kind::kUtf32, Order::kMarked}},
    {"UTF-32BE", {Kind::kUtf32, Order::kBig}},
    {"UTF32BE", {Kind::kUtf32, Order::kBig}},
    {"UTF-32LE", {Kind::kUtf32, Order::kLittle}},
    {"UTF32LE", {Kind::kUtf32, Order::kLittle}},
    {"UCS-4", {Kind::kUcs4, Order::kMarked}},
    {"UCS4", {Kind::kUcs4, Order::kMarked}},
    {"ISO-10646-UCS-4", {Kind::kUcs4, Order::kMarked}},
    {"CSUCS4", {Kind::kUcs4, Order::kMarked}},
    {"UCS-4BE", {Kind::kUcs4, Order::kBig}},
    {"UCS4BE", {Kind::kUcs4, Order::kBig}},
    {"UCS-4LE", {Kind::kUcs4, Order::kLittle}},
    {"UCS4LE", {Kind::kUcs4, Order::kLittle}},
    {"UCS-4-INTERNAL", {Kind::kUcs4, kNative}},
    {"UCS-4-SWAPPED", {Kind::kUcs4, kSwapped}},
};

}  // namespace

std::optional<UnicodeForm> FindUnicodeForm(const char* name) noexcept {
  const std::string_view key = CharsetNameWithoutOptions(name);
  for (const NamedForm& entry : kForms) {
    // The whole name has to match, so UTF-16LE cannot be taken for UTF-16: "utf-16le//IGNORE"
    // gives kUtf16 with kLittle.
    if (text::EqualsIgnoringAsciiCase(entry.name, key)) return entry.form;
  }
  return std::nullopt;
}

}  // namespace RESTClient::platform
