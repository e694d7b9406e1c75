// A JSON text (RFC 8259) checked whole, keeping only what a token answer
// needs: whether it is an object, and the members of that object with
// their scalar values. Nested values are checked but not kept.
//
// The reader never recurses: nesting of any depth costs one byte per open
// level and no stack, so a hostile answer cannot overflow the caller's
// stack (a thread may have as little as 1 MiB). It builds no tree, so the
// memory it takes is bounded by the members' texts. A number is kept as
// written, so every number that the grammar allows is read, however large
// (1e400, a 400-digit integer). Strings must be UTF-8 and may hold no
// unpaired surrogate escape. A UTF-8 byte order mark at the start is
// skipped. A member name given twice keeps its last value.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace RESTClient::oauth {

enum class JsonKind : uint8_t { kNull, kFalse, kTrue, kNumber, kString, kArray, kObject };

struct JsonValue {
  JsonKind kind = JsonKind::kNull;
  // A string's text (UTF-8, escapes undone) or a number's text as written;
  // empty for the other kinds.
  std::string text;
};

enum class JsonShape : uint8_t { kInvalid, kObject, kOtherValue };

struct TopLevelJson {
  JsonShape shape = JsonShape::kInvalid;
  std::map<std::string, JsonValue, std::less<>> members;  // of a top-level object

  // The member's value; null when there is no such member.
  const JsonValue* find(std::string_view name) const;
};

// May throw std::bad_alloc.
TopLevelJson ReadTopLevelJson(std::string_view text);

}  // namespace RESTClient::oauth
