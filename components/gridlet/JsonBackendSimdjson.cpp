// simdjson On-Demand reads a body whose top is an array, in pieces of whole
// elements: each piece is copied between brackets into a padded buffer and
// parsed as a document of its own, so the library's index (four bytes per
// token) stays in proportion to a piece, not to the body. simdjson checks
// a piece's UTF-8, its strings and its structure; the tokens themselves are
// taken from the text and checked by the own scanner where simdjson leaves
// them unchecked (numbers, literals) or would change them (numbers keep
// their text; escapes are undone by the own scanner, which refuses an
// unpaired surrogate as the own reader does). A value nested in a row is
// handed to the own reader whole, so no nesting reaches the call stack.

// Standard headers first, so that the library's code below, compiled for
// the processors that simdjson's fast kernels need, shares no inline
// function of theirs with the rest of the component.
#include <algorithm>
#include <atomic>
#include <cassert>
#include <cfloat>
#include <cinttypes>
#include <climits>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iomanip>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <ostream>
#include <ranges>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "JsonBackend.h"
#include "JsonReader.h"
#include "JsonScanner.h"
#include "TableSaxHandler.h"

namespace RESTClient::gridlet {

namespace {

using Answer = std::optional<JsonReadResult>;

// A piece may grow beyond its size by one element; beyond this the body is
// left to the own reader, which holds no index.
constexpr size_t kMaxPieceBytes = size_t{64} << 20;

constexpr size_t kNoEnd = SIZE_MAX;

bool IsSpace(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

size_t SkipSpace(std::string_view text, size_t at) {
  while (at < text.size() && IsSpace(text[at])) ++at;
  return at;
}

// Eight bytes at a time: the bytes of `word` that are `byte` (high bit set).
constexpr uint64_t kOnes = 0x0101010101010101u;
constexpr uint64_t kHighs = 0x8080808080808080u;

uint64_t LoadWord(const char* at) {
  uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

uint64_t BytesEqual(uint64_t word, char byte) {
  const uint64_t x = word ^ (kOnes * static_cast<unsigned char>(byte));
  return (x - kOnes) & ~x & kHighs;
}

// Bytes below 0x20 (high bit set; exact for the lowest one flagged).
uint64_t BytesBelowSpace(uint64_t word) {
  return (word - kOnes * 0x20) & ~word & kHighs;
}

// From just after a string's opening quote, its closing quote (`end` when
// there is none). Only places pieces: simdjson checks the strings.
const char* StringEnd(const char* p, const char* end) {
  while (true) {
    while (end - p >= 8) {
      const uint64_t word = LoadWord(p);
      if (BytesEqual(word, '"') | BytesEqual(word, '\\')) break;
      p += 8;
    }
    while (p < end && *p != '"' && *p != '\\') ++p;
    if (p >= end) return end;
    if (*p == '"') return p;
    p += 2;  // an escape: the next byte is not the end
    if (p >= end) return end;
  }
}

// From `at`, inside the top array and outside any string, the place of the
// first ',' of the top array at or after `at + minBytes`, or of its ']'.
// kNoEnd when the text ends first, a bracket does not match, or the piece
// would pass kMaxPieceBytes. Only places pieces: simdjson checks them.
size_t PieceEnd(std::string_view body, size_t at, size_t minBytes) {
  const char* const begin = body.data();
  const char* p = begin + at;
  const char* const end = begin + body.size();
  const char* const wanted = begin + at + std::min(minBytes, body.size() - at);
  const char* const limit = begin + at + std::min(kMaxPieceBytes, body.size() - at);
  size_t depth = 0;
  while (p < limit) {
    const char c = *p;
    if (c == '"') {
      p = StringEnd(p + 1, end);
      if (p == end) return kNoEnd;
    } else if (c == '[' || c == '{') {
      ++depth;
    } else if (c == ']' || c == '}') {
      if (depth == 0) return c == ']' ? static_cast<size_t>(p - begin) : kNoEnd;
      --depth;
    } else if (c == ',' && depth == 0 && p >= wanted) {
      return static_cast<size_t>(p - begin);
    }
    ++p;
  }
  return kNoEnd;
}

// A token as simdjson gives it, with the white space up to the next token.
std::string_view Trimmed(std::string_view token) {
  while (!token.empty() && IsSpace(token.back())) token.remove_suffix(1);
  return token;
}

// The text between the quotes when it is the string's value as it stands:
// no escape, no control character (which the own scanner refuses).
bool IsPlainString(std::string_view content) {
  const char* p = content.data();
  const char* const end = p + content.size();
  for (; end - p >= 8; p += 8) {
    const uint64_t word = LoadWord(p);
    if (BytesEqual(word, '\\') | BytesBelowSpace(word)) return false;
  }
  for (; p < end; ++p) {
    if (*p == '\\' || static_cast<unsigned char>(*p) < 0x20) return false;
  }
  return true;
}

// What the own reader makes of a nested value or of a scalar's token,
// kept out of the region below so that its code is the component's own.
Answer ReadNested(std::string_view text, TableSaxHandler& handler) {
  const JsonReadResult read = ReadJson(text, handler);
  if (read == JsonReadResult::kInvalid) return std::nullopt;
  return read;
}

Answer ReadToken(std::string_view token, TableSaxHandler& handler) {
  JsonScanner in(token);
  const JsonReadResult read = json_reader_detail::ReadScalar(in, handler);
  if (read == JsonReadResult::kInvalid) return std::nullopt;
  if (read == JsonReadResult::kRead && !in.AtEnd()) return std::nullopt;
  return read;
}

Answer ReadKey(std::string_view quoted, TableSaxHandler& handler) {
  JsonScanner in(quoted);
  std::string_view unescaped;
  if (!in.ScanString(unescaped) || !in.AtEnd()) return std::nullopt;
  return handler.Key(unescaped) ? JsonReadResult::kRead : JsonReadResult::kStopped;
}

// Every processor with AVX2 and BMI1 has LZCNT too.
bool ProcessorRunsTheLibrary() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
         __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("popcnt");
}

}  // namespace

}  // namespace RESTClient::gridlet

// simdjson's On-Demand parser exists only for the processor the code is
// compiled for: this region is compiled for AVX2 (simdjson's "haswell"), and
// runs only where ProcessorRunsTheLibrary says so. Everything defined in it
// has internal linkage.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,bmi,pclmul,lzcnt,popcnt"))), \
                             apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,bmi,pclmul,lzcnt,popcnt")
#endif
#define SIMDJSON_BUILTIN_IMPLEMENTATION haswell
// Plain inline: the standard templates made for the library's types
// (compiled for any processor) call into the region; the readers below are
// flattened instead, so that the library is inlined where it runs.
#define simdjson_inline inline
#include <simdjson.h>

namespace RESTClient::gridlet {

namespace {

namespace ondemand = simdjson::ondemand;

class PieceReader {
 public:
  explicit PieceReader(TableSaxHandler& handler) : handler_(handler) {}

  [[gnu::flatten]] Answer Read(std::string_view piece) {
    try {
      buffer_.assign(1, '[');
      buffer_.append(piece);
      buffer_.push_back(']');
      buffer_.append(simdjson::SIMDJSON_PADDING, '\0');
    } catch (const std::bad_alloc&) {
      return std::nullopt;  // the own reader may do with less
    }
    const size_t length = piece.size() + 2;
    bufferEnd_ = buffer_.data() + length;
    ondemand::document document;
    if (parser_.iterate(buffer_.data(), length, buffer_.size()).get(document)) return std::nullopt;
    ondemand::array elements;
    if (document.get_array().get(elements)) return std::nullopt;
    size_t count = 0;
    for (auto element : elements) {
      ondemand::value value;
      if (element.get(value)) return std::nullopt;
      ++count;
      if (const Answer answer = Element(value); answer != JsonReadResult::kRead) return answer;
    }
    // A piece after a ',' holds an element: "[{},]" is no JSON.
    if (count == 0 || !document.current_location().error()) return std::nullopt;
    return JsonReadResult::kRead;
  }

 private:
  // An element of the top array: an object is a row; anything else the
  // handler refuses.
  [[gnu::flatten]] Answer Element(ondemand::value& value) {
    ondemand::json_type type;
    if (value.type().get(type)) return std::nullopt;
    if (type != ondemand::json_type::object) return Value(value, type, ']');
    ondemand::object object;
    if (value.get_object().get(object)) return std::nullopt;
    if (!handler_.StartObject()) return JsonReadResult::kStopped;
    for (auto member : object) {
      ondemand::raw_json_string key;
      if (member.key().get(key)) return std::nullopt;
      const Answer named = Key(key.raw());
      if (named != JsonReadResult::kRead) return named;
      ondemand::value memberValue;
      if (member.value().get(memberValue)) return std::nullopt;
      ondemand::json_type memberType;
      if (memberValue.type().get(memberType)) return std::nullopt;
      if (const Answer answer = Value(memberValue, memberType, '}');
          answer != JsonReadResult::kRead) {
        return answer;
      }
    }
    if (!handler_.EndObject()) return JsonReadResult::kStopped;
    return JsonReadResult::kRead;
  }

  // A key from just after its opening quote; simdjson has found its end.
  Answer Key(const char* content) {
    const char* const p = StringEnd(content, bufferEnd_);
    const std::string_view text(content, static_cast<size_t>(p - content));
    if (IsPlainString(text)) {
      return handler_.Key(text) ? JsonReadResult::kRead : JsonReadResult::kStopped;
    }
    return ReadKey(std::string_view(content - 1, text.size() + 2), handler_);
  }

  // A value of a row (`closer` '}') or an element of the top array (']').
  // simdjson skips a value that was not consumed up to the next ',' or
  // closer, whatever lies between: the token that follows is checked here.
  [[gnu::flatten]] Answer Value(ondemand::value& value, ondemand::json_type type, char closer) {
    std::string_view text;
    if (type == ondemand::json_type::array) {
      ondemand::array array;
      if (value.get_array().get(array) || array.raw_json().get(text)) return std::nullopt;
      if (!FollowedBySeparator(text, closer)) return std::nullopt;
      return ReadNested(text, handler_);
    }
    if (type == ondemand::json_type::object) {
      ondemand::object object;
      if (value.get_object().get(object) || object.raw_json().get(text)) return std::nullopt;
      if (!FollowedBySeparator(text, closer)) return std::nullopt;
      return ReadNested(text, handler_);
    }
    const std::string_view raw = value.raw_json_token();
    if (!FollowedBySeparator(raw, closer)) return std::nullopt;
    const std::string_view token = Trimmed(raw);
    if (type == ondemand::json_type::string && token.size() >= 2 && token.back() == '"') {
      const std::string_view content = token.substr(1, token.size() - 2);
      if (IsPlainString(content)) {
        return handler_.String(content) ? JsonReadResult::kRead : JsonReadResult::kStopped;
      }
    }
    return ReadToken(token, handler_);
  }

  // Whether the token after `text` (which simdjson's index ends there) is
  // a ',' or the closer.
  bool FollowedBySeparator(std::string_view text, char closer) const {
    const char* const next = text.data() + text.size();
    return next < bufferEnd_ && (*next == ',' || *next == closer);
  }

  TableSaxHandler& handler_;
  ondemand::parser parser_;
  std::string buffer_;
  const char* bufferEnd_ = nullptr;
};

// The pieces of a body whose top array has begun.
Answer ReadPieces(std::string_view body, size_t at, TableSaxHandler& handler, size_t pieceBytes) {
  PieceReader reader(handler);
  while (true) {
    const size_t end = PieceEnd(body, at, pieceBytes);
    if (end == kNoEnd) return std::nullopt;
    if (const Answer answer = reader.Read(body.substr(at, end - at));
        answer != JsonReadResult::kRead) {
      return answer;
    }
    at = end + 1;
    if (body[end] == ']') break;
  }
  if (!handler.EndArray()) return JsonReadResult::kStopped;
  if (SkipSpace(body, at) != body.size()) return std::nullopt;
  return JsonReadResult::kRead;
}

}  // namespace

}  // namespace RESTClient::gridlet

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace RESTClient::gridlet {

bool JsonLibraryPresent() {
  return true;
}

Answer ReadJsonWithLibrary(std::string_view body, TableSaxHandler& handler, size_t pieceBytes) {
  size_t at = body.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  at = SkipSpace(body, at);
  if (at == body.size() || body[at] != '[') return std::nullopt;
  ++at;
  static const bool runs = ProcessorRunsTheLibrary();
  if (!runs) return std::nullopt;
  if (!handler.StartArray()) return JsonReadResult::kStopped;
  return ReadPieces(body, at, handler, pieceBytes);
}

}  // namespace RESTClient::gridlet
