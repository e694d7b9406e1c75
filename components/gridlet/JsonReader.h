// Reads one JSON text (RFC 8259) in UTF-8, a leading byte order mark
// allowed, and hands its values to a handler in document order. No
// recursion: open arrays and objects are kept on a stack of one byte each,
// so any nesting costs memory in proportion to the body, never call stack;
// the handler sets the depth it accepts by stopping. Numbers are handed
// over as their text, so every number the grammar allows is read, of any
// size or precision. Nothing but white space may follow the value.
//
// The handler answers each event true to go on, false to stop:
//   Null()  Boolean(bool)  Number(std::string_view text)
//   String(std::string_view utf8)  Key(std::string_view utf8)
//   StartObject()  EndObject()  StartArray()  EndArray()
// The texts handed over are valid during the call only.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "JsonScanner.h"

namespace RESTClient::gridlet {

enum class JsonReadResult {
  kRead,     // the whole text was read
  kInvalid,  // not a JSON text
  kStopped,  // the handler stopped
};

namespace json_reader_detail {

enum Container : uint8_t { kArray, kObject };

// `"name" :` of an object member, white space around it.
template <typename Handler>
JsonReadResult ReadMemberName(JsonScanner& in, Handler& handler) {
  in.SkipSpace();
  std::string_view name;
  if (in.Peek() != '"' || !in.ScanString(name)) return JsonReadResult::kInvalid;
  if (!handler.Key(name)) return JsonReadResult::kStopped;
  in.SkipSpace();
  if (in.Peek() != ':') return JsonReadResult::kInvalid;
  in.Advance();
  return JsonReadResult::kRead;
}

// A string, number or literal at the position.
template <typename Handler>
JsonReadResult ReadScalar(JsonScanner& in, Handler& handler) {
  bool accepted;
  switch (in.Peek()) {
    case '"': {
      std::string_view text;
      if (!in.ScanString(text)) return JsonReadResult::kInvalid;
      accepted = handler.String(text);
      break;
    }
    case 't':
      if (!in.ScanLiteral("true")) return JsonReadResult::kInvalid;
      accepted = handler.Boolean(true);
      break;
    case 'f':
      if (!in.ScanLiteral("false")) return JsonReadResult::kInvalid;
      accepted = handler.Boolean(false);
      break;
    case 'n':
      if (!in.ScanLiteral("null")) return JsonReadResult::kInvalid;
      accepted = handler.Null();
      break;
    default: {
      std::string_view text;
      if (!in.ScanNumber(text)) return JsonReadResult::kInvalid;
      accepted = handler.Number(text);
    }
  }
  return accepted ? JsonReadResult::kRead : JsonReadResult::kStopped;
}

}  // namespace json_reader_detail

template <typename Handler>
JsonReadResult ReadJson(std::string_view text, Handler& handler) {
  using namespace json_reader_detail;
  JsonScanner in(text);
  in.SkipByteOrderMark();
  std::vector<uint8_t> open;  // Container of each open array and object
  while (true) {
    // A value begins here.
    in.SkipSpace();
    const char first = in.Peek();
    if (first == '[' || first == '{') {
      in.Advance();
      const bool isArray = first == '[';
      if (!(isArray ? handler.StartArray() : handler.StartObject())) {
        return JsonReadResult::kStopped;
      }
      in.SkipSpace();
      if (in.Peek() != (isArray ? ']' : '}')) {
        open.push_back(isArray ? kArray : kObject);
        if (!isArray) {
          if (const JsonReadResult named = ReadMemberName(in, handler);
              named != JsonReadResult::kRead) {
            return named;
          }
        }
        continue;
      }
      in.Advance();  // empty
      if (!(isArray ? handler.EndArray() : handler.EndObject())) return JsonReadResult::kStopped;
    } else if (const JsonReadResult scalar = ReadScalar(in, handler);
               scalar != JsonReadResult::kRead) {
      return scalar;
    }
    // After a value: a separator, the ends of containers, or the end.
    while (true) {
      in.SkipSpace();
      if (open.empty()) return in.AtEnd() ? JsonReadResult::kRead : JsonReadResult::kInvalid;
      const char next = in.Peek();
      const bool inArray = open.back() == kArray;
      if (next == ',') {
        in.Advance();
        if (!inArray) {
          if (const JsonReadResult named = ReadMemberName(in, handler);
              named != JsonReadResult::kRead) {
            return named;
          }
        }
        break;  // the next value
      }
      if (next != (inArray ? ']' : '}')) return JsonReadResult::kInvalid;
      in.Advance();
      open.pop_back();
      if (!(inArray ? handler.EndArray() : handler.EndObject())) return JsonReadResult::kStopped;
    }
  }
}

}  // namespace RESTClient::gridlet
