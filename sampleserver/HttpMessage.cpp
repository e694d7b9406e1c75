/*
 * Looks up header and query fields of a message by walking its vectors, so the first match in
 * stored order wins. Header names go through one case-blind comparison, while query names have to
 * match exactly. The lookups return views into the message, which a change to its fields can
 * invalidate.
 */
#include "HttpMessage.h"

#include <algorithm>

namespace RESTClient::sampleserver {

namespace {

// Covers ASCII letters alone, whatever the locale; other bytes compare as they are.
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::optional<std::string_view> Find(const std::vector<HeaderField>& fields,
                                     std::string_view name) {
  for (const HeaderField& field : fields) {
    if (EqualsIgnoringCase(field.name, name)) return field.value;
  }
  return std::nullopt;
}

}  // namespace

bool EqualsIgnoringCase(std::string_view left, std::string_view right) {
  return left.size() == right.size() &&
         std::equal(left.begin(), left.end(), right.begin(),
                    [](char a, char b) { return Lower(a) == Lower(b); });
}

std::optional<std::string_view> Request::header(std::string_view name) const {
  return Find(headers, name);
}

size_t Request::headerCount(std::string_view name) const {
  return static_cast<size_t>(std::count_if(headers.begin(), headers.end(), [&](const auto& field) {
    return EqualsIgnoringCase(field.name, name);
  }));
}

std::optional<std::string_view> Request::queryValue(std::string_view name) const {
  for (const auto& [key, value] : query) {
    if (key == name) return value;
  }
  return std::nullopt;
}

std::optional<std::string_view> Response::header(std::string_view name) const {
  return Find(headers, name);
}

void Response::setHeader(std::string_view name, std::string_view value) {
  // Old fields go before the new one is copied in, so `name` and `value` must not point into these
  // headers.
  std::erase_if(headers,
                [&](const HeaderField& field) { return EqualsIgnoringCase(field.name, name); });
  headers.push_back({std::string(name), std::string(value)});
}

}  // namespace RESTClient::sampleserver
