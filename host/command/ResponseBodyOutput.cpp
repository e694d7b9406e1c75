#include "ResponseBodyOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "BodyCoding.h"
#include "ClientResponse.h"
#include "CommandFailure.h"
#include "Diagnostics.h"
#include "Quoted.h"
#include "RequestCharset.h"
#include "StatusMessages.h"
#include "TextualContent.h"
#include "Utf8.h"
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

void WriteBytes(std::FILE* out, const BodyBytes& body) {
  if (body.length > 0) std::fwrite(body.bytes, 1, body.length, out);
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

BodyPlan PlanResponseBody(const RunContext& run) {
  if (run.options.outputFile) {
    return {*run.options.outputFile == "-" ? BodyPlan::Form::kBytes : BodyPlan::Form::kSaved, ""};
  }
  if (run.options.bodyReading != BodyReading::kContentType) return {};
  // A body that cannot be read (a gzip coding that cannot be undone) fails
  // where the text is made, as the send's status tells.
  BodyBytes body;
  if (run.client.GetResponseBody(&body.bytes, &body.length) != kStatusSuccess ||
      body.bytes == nullptr || body.length == 0) {
    return {};
  }
  const WideString& type = run.client.GetResponseHeader(Wide(u"Content-Type"));
  const std::u16string_view typeValue(type.data(), type.size());
  if (!IsTextualContentType(typeValue)) {
    return {BodyPlan::Form::kBytes, "Content-Type " + Utf8FromUtf16(typeValue)};
  }
  if (const std::optional<size_t> nul = FindNulCharacter(run, body)) {
    return {BodyPlan::Form::kBytes, "a NUL character at byte " + std::to_string(*nul)};
  }
  const BodyCoding coding = ReadBodyCoding(run.client, body.length);
  if (coding.state == BodyCoding::State::kStillCoded) {
    return {BodyPlan::Form::kBytes, DescribeBodyCoding(coding)};
  }
  return {};
}

void WriteResponseBody(const RunContext& run, const BodyPlan& plan,
                       const std::optional<std::string>* sendText) {
  switch (plan.form) {
    case BodyPlan::Form::kSaved:
      SaveBody(run.client, *run.options.outputFile);
      return;
    case BodyPlan::Form::kBytes:
      WriteBytes(run.out, ReadBodyBytes(run.client));
      return;
    case BodyPlan::Form::kText:
      break;
  }
  // Scanned before a decoding, which frees decompressed bytes; read once.
  const BodyBytes body = ReadBodyBytes(run.client);
  const std::optional<size_t> nul = FindNulCharacter(run, body);
  if (run.options.bodyReading == BodyReading::kContentType && sendText != nullptr) {
    if (*sendText) Write(run.out, **sendText);
  } else if (body.length > 0) {
    Write(run.out, DecodedBody(run, body.length));
  }
  // Only a decoding that --text-as or --detect asked for gets here with one.
  if (nul) {
    std::fflush(run.out);  // the warning follows what was printed
    ReportWarning("the body holds a NUL character (at byte " + std::to_string(*nul) +
                  "); the text printed ends there. -o FILE or -o - gives the whole body; "
                  "--text-as names an encoding");
  }
}

}  // namespace RESTClient::host
