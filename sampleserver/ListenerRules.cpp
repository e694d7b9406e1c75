/*
 * Formats the log line of an answered request, masking control characters so that a path cannot
 * break the line.
 */
#include "ListenerRules.h"

namespace RESTClient::sampleserver {

std::string RequestLogLine(std::string_view method, std::string_view path, int status) {
  std::string shown(path);
  for (char& c : shown) {
    // The cast keeps bytes from 0x80 up, negative where char is signed, from counting as control
    // characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return std::string(method) + " " + shown + " " + std::to_string(status);
}

}  // namespace RESTClient::sampleserver
