/*
 * Takes a secret from a file's first line or from an environment value and passes either through
 * SecretText, which refuses NUL bytes and invalid UTF-8 before it hands out UTF-16. Failures are
 * thrown as UsageError, worded from the source's description and not from the secret's bytes.
 */
#include "SecretFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "CommandFailure.h"
#include "Quoted.h"
#include "Utf8.h"
#include "Utf8Files.h"

namespace RESTClient::host {

namespace {

// No secret is longer; a longer first line is no secret file.
constexpr size_t kLongestSecret = 64 * 1024;

std::string ReadFirstLine(std::FILE* file, const std::string& source) {
  std::string line;
  for (int c = std::getc(file); c != EOF && c != '\n'; c = std::getc(file)) {
    line += static_cast<char>(c);
    // Tested after each byte, so 65,536 bytes pass and one more throws, without reading the rest
    // of a huge file.
    if (line.size() > kLongestSecret) {
      throw UsageError(source + ": the first line is longer than 64 KiB; is it the right file?");
    }
  }
  // getc returns EOF for the end and for a read error alike; without this test a partly read line
  // would pass as the secret.
  if (std::ferror(file)) throw UsageError("cannot read " + source + ": " + std::strerror(errno));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::u16string SecretText(std::string_view bytes, const std::string& source) {
  if (bytes.find('\0') != std::string_view::npos) throw UsageError(source + " holds a NUL byte");
  std::optional<std::u16string> text = Utf16FromUtf8(bytes);
  if (!text) throw UsageError(source + " is not valid UTF-8");
  return std::move(*text);
}

}  // namespace

std::u16string ReadSecretFile(const std::string& path, const std::string& option) {
  const std::string source = option + " " + Quoted(path);
  const FilePointer file = OpenFile(path, "rb");
  if (!file) throw UsageError("cannot open " + source + ": " + std::strerror(errno));
  const std::string line = ReadFirstLine(file.get(), source);
  // Tested after the CR is gone, so a file that starts with CR LF counts as empty too.
  if (line.empty()) throw UsageError(source + ": the first line is empty");
  return SecretText(line, source + ": the first line");
}

std::optional<std::u16string> SecretFromEnvironment(const char* name, const char* value) {
  if (value == nullptr || value[0] == '\0') return std::nullopt;
  const std::string_view text = value;
  const std::string source = std::string("the environment variable ") + name;
  // Even a trailing line end is refused here, not cut off as it is for a file.
  if (text.find_first_of("\r\n") != std::string_view::npos) {
    throw UsageError(source + " holds a line end");
  }
  return SecretText(text, source);
}

}  // namespace RESTClient::host
