/*
 * Loads request bodies from an argument, standard input or a file. LoadBody returns UTF-16 text
 * and passes file and standard input content through TextOf, which refuses NUL and invalid UTF-8;
 * LoadBodyBytes returns bytes unconverted and checks just their count. Both read through ReadAll,
 * and problems surface as usage errors that name the source. Standard input is consumed by
 * reading, so a second load from it finds nothing more.
 */
#include "BodySource.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "CommandFailure.h"
#include "Quoted.h"
#include "Utf8.h"
#include "Utf8Files.h"

namespace RESTClient::host {

namespace {

constexpr const char* kStandardInput = "standard input (-d @-)";

// `source` names the body's origin in messages.
std::string ReadAll(std::FILE* file, const std::string& source) {
  std::string bytes;
  char chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
  // fread returns 0 both at the end and on an error, so ferror has to tell them apart; otherwise a
  // partly read body would pass as complete.
  if (std::ferror(file)) {
    throw UsageError("cannot read " + source + ": " + std::strerror(errno));
  }
  return bytes;
}

std::u16string TextOf(const std::string& bytes, const std::string& source) {
  // NUL is valid UTF-8, so the conversion below would let it through; it needs a test of its own.
  if (bytes.find('\0') != std::string::npos) {
    throw UsageError(source +
                     " holds a NUL byte; restclient sends text bodies, and the text would end "
                     "there");
  }
  std::optional<std::u16string> text = Utf16FromUtf8(bytes);
  if (!text) {
    throw UsageError(source +
                     " is not valid UTF-8; save it as UTF-8 (a Content-Type charset decides the "
                     "bytes that go out)");
  }
  return std::move(*text);
}

}  // namespace

std::u16string LoadBody(const BodyArgument& body) {
  switch (body.kind) {
    case BodyArgument::Kind::kText:
      // Argument text is already UTF-16 and needs none of the checks in TextOf.
      return body.text;
    case BodyArgument::Kind::kStandardInput:
      return TextOf(ReadAll(stdin, kStandardInput), kStandardInput);
    case BodyArgument::Kind::kFile:
      break;
  }
  const std::string source = "the body file " + Quoted(body.path);
  return TextOf(ReadFile(body.path, source), source);
}

std::string LoadBodyBytes(const BodyArgument& body) {
  std::string bytes;
  switch (body.kind) {
    case BodyArgument::Kind::kText:
      return body.bytes;
    case BodyArgument::Kind::kStandardInput:
      bytes = ReadAll(stdin, "standard input (--data-binary @-)");
      break;
    case BodyArgument::Kind::kFile:
      bytes = ReadFile(body.path, "the body file " + Quoted(body.path));
      break;
  }
  // The module takes the byte count as 32 bits.
  if (bytes.size() > UINT32_MAX) {
    throw UsageError("the body of --data-binary is larger than 4 GiB less one byte");
  }
  return bytes;
}

std::string ReadFile(const std::string& path, const std::string& source) {
  const FilePointer file = OpenFile(path, "rb");
  // The reason comes from errno, so nothing that could change it should be put between opening the
  // file and this message.
  if (!file) throw UsageError("cannot open " + source + ": " + std::strerror(errno));
  return ReadAll(file.get(), source);
}

}  // namespace RESTClient::host
