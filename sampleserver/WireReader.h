// The bytes of one HTTP connection, read as they are needed: lines, and runs
// of a length known beforehand. Where the bytes come from (a socket, with a
// time limit of its own) is the owner's; the reader only keeps what came and
// is not used yet, so that the Winsock listener and the tests' own client
// split a message alike.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace RESTClient::sampleserver {

class WireReader {
 public:
  // Appends the next bytes of the connection to `buffer`; false at the end
  // of the stream, on a failure or past a time limit.
  using Fill = std::function<bool(std::string& buffer)>;

  // A line is given up once more than `longestLine` bytes wait without its
  // end.
  explicit WireReader(Fill fill, size_t longestLine = std::string::npos);

  // Whether bytes that came wait to be read.
  bool hasBuffered() const { return !buffer_.empty(); }
  // The next line without its "\n" and a "\r" before it; nullopt when the
  // bytes end first or the line grows too long.
  std::optional<std::string> line();
  // The next `count` bytes; nullopt when the bytes end first.
  std::optional<std::string> exactly(size_t count);
  // Every byte to the end of the stream.
  std::string rest();

 private:
  Fill fill_;
  size_t longestLine_;
  std::string buffer_;
};

}  // namespace RESTClient::sampleserver
