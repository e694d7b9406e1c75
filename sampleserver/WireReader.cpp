/*
 * Cuts lines and counted runs from a buffer that it refills on demand; surplus bytes stay for the
 * next call.
 */
#include "WireReader.h"

#include <utility>

namespace RESTClient::sampleserver {

WireReader::WireReader(Fill fill, size_t longestLine)
    : fill_(std::move(fill)), longestLine_(longestLine) {}

std::optional<std::string> WireReader::line() {
  for (;;) {
    const size_t end = buffer_.find('\n');
    if (end != std::string::npos) {
      std::string text = buffer_.substr(0, end);
      buffer_.erase(0, end + 1);
      if (!text.empty() && text.back() == '\r') text.pop_back();
      return text;
    }
    // The limit applies only while no '\n' has come: with a limit of 10, 11 waiting bytes give up
    // and 10 ask for more.
    if (buffer_.size() > longestLine_ || !fill_(buffer_)) return std::nullopt;
  }
}

std::optional<std::string> WireReader::exactly(size_t count) {
  while (buffer_.size() < count) {
    if (!fill_(buffer_)) return std::nullopt;
  }
  std::string bytes = buffer_.substr(0, count);
  buffer_.erase(0, count);
  return bytes;
}

std::string WireReader::rest() {
  while (fill_(buffer_)) {
  }
  return std::exchange(buffer_, {});
}

}  // namespace RESTClient::sampleserver
