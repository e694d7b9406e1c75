#include "curlsupport/CurlHeaderLine.h"

namespace RESTClient::curlsupport {

void FormatHeaderLine(std::string_view name, std::string_view value, std::string& line) {
  line.assign(name);
  if (value.empty()) {
    line += ';';
  } else {
    line += ": ";
    line += value;
  }
}

bool AppendLine(SlistHandle& list, const char* line) noexcept {
  curl_slist* grown = curl_slist_append(list.get(), line);
  if (grown == nullptr) return false;
  // The old head is part of the grown list, which the handle now owns.
  static_cast<void>(list.release());
  list.reset(grown);
  return true;
}

}  // namespace RESTClient::curlsupport
