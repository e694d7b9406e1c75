#include "ResponseBodyOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "ClientResponse.h"
#include "CommandFailure.h"
#include "Diagnostics.h"
#include "Quoted.h"
#include "RequestCharset.h"
#include "StatusMessages.h"
#include "Utf8Files.h"
#include "restclient/StatusCodes.h"
#include "restclient/TextEncoding.h"

namespace RESTClient::host {

namespace {

struct BodyBytes {
  const uint8_t* bytes = nullptr;
  uint32_t length = 0;
};

BodyBytes ReadBodyBytes(IRestClient& client) {
  BodyBytes body;
  const int32_t status = client.GetResponseBody(&body.bytes, &body.length);
  if (status != kStatusSuccess) {
    throw CommandFailure(ExitCodeForStatus(status),
                         "the response body cannot be read: " + DescribeStatus(status));
  }
  if (body.bytes == nullptr) body.length = 0;
  return body;
}

// -o: the bytes as received, a gzip coding undone. The file is written even
// for an empty body, so that it never holds an older response.
void SaveBody(IRestClient& client, const std::string& path) {
  const BodyBytes body = ReadBodyBytes(client);
  const std::string shown = "-o " + Quoted(path);
  FilePointer file = OpenFile(path, "wb");
  if (!file) {
    throw CommandFailure(kExitOutputFailed, "cannot write " + shown + ": " + std::strerror(errno));
  }
  const bool written =
      body.length == 0 || std::fwrite(body.bytes, 1, body.length, file.get()) == body.length;
  const int writeError = errno;
  const bool closed = std::fclose(file.release()) == 0;
  if (!written || !closed) {
    throw CommandFailure(kExitOutputFailed, "cannot write " + shown + ": " +
                                                std::strerror(written ? errno : writeError) +
                                                " (the file is incomplete)");
  }
}

const char* EncodingName(int32_t encoding) {
  switch (encoding) {
    case EncodingAnsi:
      return "ansi";
    case EncodingUtf16Le:
      return "utf-16le";
    case EncodingUtf16Be:
      return "utf-16be";
    default:
      return "utf-8";
  }
}

// The width of the code units that the body's text was decoded from: 2 for
// UTF-16, 4 for UTF-32, else 1.
size_t CodeUnitSize(const RunContext& run, const BodyBytes& body) {
  if (run.options.bodyReading == BodyReading::kEncoding) {
    const int32_t encoding = run.options.textEncoding;
    return encoding == EncodingUtf16Le || encoding == EncodingUtf16Be ? 2 : 1;
  }
  const bool byteOrderMark =
      body.length >= 2 && ((body.bytes[0] == 0xFF && body.bytes[1] == 0xFE) ||
                           (body.bytes[0] == 0xFE && body.bytes[1] == 0xFF));
  if (run.options.bodyReading == BodyReading::kContentType) {
    const WideString& value = run.client.GetResponseHeader(Wide(u"Content-Type"));
    const std::string charset =
        ContentTypeCharset(u"Content-Type", std::u16string_view(value.data(), value.size()))
            .value_or("");
    if (charset.starts_with("utf-32") || charset.starts_with("ucs-4")) return 4;
    if (charset.starts_with("utf-16") || charset.starts_with("ucs-2")) return 2;
  }
  return byteOrderMark ? 2 : 1;
}

// The offset of the first NUL character of the body, if any. The module
// hands out the text NUL-terminated, so the text printed ends there.
std::optional<size_t> FindNulCharacter(const RunContext& run, const BodyBytes& body) {
  const size_t unit = CodeUnitSize(run, body);
  for (size_t at = 0; at + unit <= body.length; at += unit) {
    bool allZero = true;
    for (size_t i = 0; i < unit && allZero; ++i) allZero = body.bytes[at + i] == 0;
    if (allZero) return at;
  }
  return std::nullopt;
}

// --text-as and --detect, and the body of a send that decodes nothing; the
// body holds `length` bytes, at least one.
std::string DecodedBody(const RunContext& run, uint32_t length) {
  IRestClient& client = run.client;
  const char16_t* text = nullptr;
  const bool asEncoding = run.options.bodyReading == BodyReading::kEncoding;
  const int32_t status = asEncoding ? client.GetResponseTextAs(&text, run.options.textEncoding)
                                    : client.GetResponseText(&text);
  if (status == kStatusSuccess && text != nullptr) return FormatBody(text);
  const std::string how = asEncoding ? std::string("as ") + EncodingName(run.options.textEncoding)
                                     : std::string("in the encoding that its first bytes reveal");
  throw CommandFailure(kExitModule, "the response body (" + std::to_string(length) +
                                        " bytes) cannot be decoded " + how + ": " +
                                        DescribeStatus(status));
}

}  // namespace

void WriteResponseBody(const RunContext& run, const std::optional<std::string>* sendText) {
  if (run.options.outputFile) {
    SaveBody(run.client, *run.options.outputFile);
    return;
  }
  // Scanned before a decoding, which frees decompressed bytes; read once.
  const BodyBytes body = ReadBodyBytes(run.client);
  const std::optional<size_t> nul = FindNulCharacter(run, body);
  if (run.options.bodyReading == BodyReading::kContentType && sendText != nullptr) {
    if (*sendText) Write(run.out, **sendText);
  } else if (body.length > 0) {
    Write(run.out, DecodedBody(run, body.length));
  }
  if (nul) {
    std::fflush(run.out);  // the warning follows what was printed
    ReportWarning("the body holds a NUL character (at byte " + std::to_string(*nul) +
                  "); the text printed ends there. -o FILE saves the whole body; --text-as "
                  "names an encoding");
  }
}

}  // namespace RESTClient::host
