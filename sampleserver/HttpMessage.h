// One HTTP exchange as the sample server's routes see it, free of the HTTP
// library that carries it (HttpListener.cpp translates).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace RESTClient::sampleserver {

struct HeaderField {
  std::string name;
  std::string value;
};

struct Request {
  std::string method;
  std::string path;  // percent-decoded, without the query
  std::vector<std::pair<std::string, std::string>> query;
  std::string rawQuery;  // as sent, without the '?'
  std::vector<HeaderField> headers;
  std::string body;

  // The first header of that name (any case), or nothing.
  std::optional<std::string_view> header(std::string_view name) const;
  size_t headerCount(std::string_view name) const;
  std::optional<std::string_view> queryValue(std::string_view name) const;
};

struct Response {
  int status = 200;
  std::vector<HeaderField> headers;
  std::string body;

  std::optional<std::string_view> header(std::string_view name) const;
  // Replaces every header of that name.
  void setHeader(std::string_view name, std::string_view value);
};

bool EqualsIgnoringCase(std::string_view left, std::string_view right);

}  // namespace RESTClient::sampleserver
