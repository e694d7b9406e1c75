/*
 * Looks up the fields of a response by name in any case, giving the first match or the number of
 * matches, so that tests can notice a repeated header.
 */
#include "HttpFetch.h"

namespace RESTClient::sampleserver::test {

std::optional<std::string> Fetched::header(std::string_view name) const {
  for (const HeaderField& field : headers) {
    if (EqualsIgnoringCase(field.name, name)) return field.value;
  }
  return std::nullopt;
}

size_t Fetched::headerCount(std::string_view name) const {
  size_t count = 0;
  for (const HeaderField& field : headers) count += EqualsIgnoringCase(field.name, name) ? 1u : 0u;
  return count;
}

}  // namespace RESTClient::sampleserver::test
