// A request of the command line: its body read first, the client set up,
// one send, then the response printed: with -i the status line and the
// header lines, then the body as -o, --text-as, --detect or the response's
// charset have it.
//
// The sends: -d through SendRequestWithBody (the body goes out in the
// charset that Content-Type names), without a body SendRequestWithoutBody,
// --data-binary through AuthorizedSendBytes, --submit through
// SubmitObjectText. With --token-url the authorized sends take the token
// request (-d then goes out as UTF-8); a submission carries the token as a
// bearer token.
#include "RequestRun.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "BodyCoding.h"
#include "BodySource.h"
#include "ClientResponse.h"
#include "ClientSetup.h"
#include "CommandFailure.h"
#include "ComponentTrace.h"
#include "Diagnostics.h"
#include "ElapsedIndicator.h"
#include "LibraryFiles.h"
#include "ModuleLoader.h"
#include "Quoted.h"
#include "RequestCharset.h"
#include "ResponseBodyOutput.h"
#include "RunContext.h"
#include "StatusMessages.h"
#include "Terminal.h"
#include "TokenFailure.h"
#include "TokenRequestSetup.h"
#include "Utf8.h"
#include "datatable/DataTable.h"
#include "http/HttpStatus.h"
#include "restclient/StatusCodes.h"
#include "restclient/TextEncoding.h"

namespace RESTClient::host {

namespace {

// The request's body, read before anything goes out, so that a bad file
// sends nothing.
struct RequestBody {
  std::optional<std::u16string> text;  // -d
  std::optional<std::string> bytes;    // --data-binary
  std::unique_ptr<DataTable> table;    // --submit
};

// The table of --submit, loaded through the data-bound object component
// (the client is its own delegate).
std::unique_ptr<DataTable> LoadSubmittedTable(const RunContext& run, const std::string& path) {
  const std::string source = "the --submit file " + Quoted(path);
  const std::string json = ReadFile(path, source);
  if (json.size() > UINT32_MAX) throw UsageError(source + " is larger than 4 GiB less one byte");
  auto table = std::make_unique<DataTable>();
  run.client.SetDelegate(&run.client);
  const int32_t status =
      run.client.ImportData(table.get(), reinterpret_cast<const uint8_t*>(json.data()),
                            static_cast<uint32_t>(json.size()));
  if (status >= 0) return table;
  if (status == kStatusFailed) {
    RequireComponent(run.moduleFolder, kGridletComponentFile, "data-bound object component");
  }
  throw UsageError(source + " holds no table: " + DescribeStatus(status) +
                   " (give a JSON array of objects, or one object)");
}

RequestBody LoadRequestBody(const RunContext& run) {
  RequestBody body;
  const RequestOptions& options = run.options;
  if (options.submitFile) {
    body.table = LoadSubmittedTable(run, *options.submitFile);
  } else if (options.body && options.body->binary) {
    body.bytes = LoadBodyBytes(*options.body);
  } else if (options.body) {
    body.text = LoadBody(*options.body);
  }
  return body;
}

// For -v: what went out as the body.
std::string BodyNote(const RunContext& run, const RequestBody& body, bool authorized) {
  if (body.bytes) return "(body: " + std::to_string(body.bytes->size()) + " bytes, as they are)";
  if (!body.text && !body.table) return "";
  std::string charset = "UTF-8";
  if (!authorized) {
    const WideString& value = run.client.GetRequestHeader(Wide(u"Content-Type"));
    const std::optional<std::string> named =
        ContentTypeCharset(u"Content-Type", std::u16string_view(value.data(), value.size()));
    if (named) charset = *named;
  }
  std::string what = "the table of --submit as JSON text";
  if (body.text) {
    // Characters, not UTF-16 code units: a surrogate pair is one.
    const auto lowSurrogates =
        static_cast<size_t>(std::count_if(body.text->begin(), body.text->end(), [](char16_t unit) {
          return unit >= 0xDC00 && unit <= 0xDFFF;
        }));
    what = "text of " + std::to_string(body.text->size() - lowSurrogates) + " characters";
  }
  return "(body: " + what + ", sent as " + charset + ")";
}

struct SendResult {
  int32_t status;
  bool decodes;                     // the send decoded the body itself
  std::optional<std::string> text;  // that decoding, as UTF-8
};

// `tokenRequest` is null for a plain send.
SendResult Send(const RunContext& run, TokenRequest* tokenRequest, const RequestBody& body) {
  IRestClient& client = run.client;
  const char16_t* method = run.options.method.c_str();
  const char16_t* url = run.options.url.c_str();
  const char16_t* text = nullptr;
  // A body that -o saves is read as bytes: the send makes no text of it.
  const char16_t** out = run.options.outputFile ? nullptr : &text;
  SendResult result{kStatusFailed, tokenRequest == nullptr, std::nullopt};
  if (body.table) {
    result.decodes = true;
    result.status = client.SubmitObjectText(Wide(run.options.url), out, body.table.get());
  } else if (body.bytes) {
    result.decodes = false;
    result.status = client.AuthorizedSendBytes(
        method, url, reinterpret_cast<const uint8_t*>(body.bytes->data()),
        static_cast<uint32_t>(body.bytes->size()), tokenRequest);
  } else if (body.text) {
    result.status = tokenRequest ? client.AuthorizedSendText(method, url, body.text->c_str(),
                                                             EncodingUtf8, tokenRequest)
                                 : client.SendRequestWithBody(method, url, body.text->c_str(), out);
  } else {
    result.status = tokenRequest ? client.AuthorizedSendNoBody(method, url, tokenRequest)
                                 : client.SendRequestWithoutBody(method, url, out);
  }
  // The text is the client's until its next response text; take it first.
  if (result.decodes && result.status == kStatusSuccess && out != nullptr) {
    result.text = FormatBody(text);
  }
  return result;
}

// The access token of --token-url as the client's bearer token: a
// submission has no form that takes a token request.
void AuthorizeSubmission(const RunContext& run, TokenRequest& tokenRequest) {
  const std::u16string token = ObtainAccessToken(run, tokenRequest);
  if (run.client.SetBearerToken(token.c_str()) != kStatusSuccess) {
    throw CommandFailure(kExitModule,
                         "the access token from --token-url cannot be set as the bearer token");
  }
  run.verbose.note("the submission carries a fresh access token from --token-url");
}

void CheckSendStatus(const RunContext& run, const SendResult& sent, bool authorized,
                     bool responseArrived, bool bodyReadOtherwise,
                     const std::vector<trace::Fact>& facts) {
  const int32_t status = sent.status;
  if (status == kStatusSuccess) return;
  // The send's own decoding failed, but the body is read another way.
  if (responseArrived && sent.decodes && bodyReadOtherwise &&
      (status == kStatusConversionFailed || status == kStatusInvalidCharset)) {
    return;
  }
  if (status == kStatusNoAccessToken) {
    RequireComponent(run.moduleFolder, kOAuthComponentFile, "OAuth component");
  }
  const FailureContext context = authorized        ? FailureContext::kAuthorizedRequest
                                 : responseArrived ? FailureContext::kResponse
                                                   : FailureContext::kRequest;
  throw CommandFailure(ExitCodeForStatus(status), DescribeTokenFailure(status, context, facts));
}

// What the warning about a body still coded says is made of the coded bytes.
std::string StillCodedBodyPlace(const RequestOptions& options, const BodyPlan& plan) {
  switch (plan.form) {
    case BodyPlan::Form::kSaved:
      return "-o " + Quoted(*options.outputFile) + " holds";
    case BodyPlan::Form::kBytes:
      return "stdout gets";
    case BodyPlan::Form::kText:
      break;
  }
  return "the text printed is read from";
}

// A binary body not printed on a terminal: a failure of its own (exit code
// 1), but an HTTP error status keeps its exit code and is said after it.
void RefuseBinaryBody(const RunContext& run, const BodyPlan& plan, int32_t statusCode) {
  const std::string refusal = "the response body is binary (" + plan.binary +
                              "), and stdout is a terminal: use -o FILE to save it, or -o - to "
                              "print it anyway";
  if (statusCode < http::kFirstClientError) throw CommandFailure(kExitOutputFailed, refusal);
  std::fflush(run.out);  // the message follows what was printed
  ReportError(refusal);
}

}  // namespace

void RunRequest(const RunContext& run, TokenRequest* tokenRequest) {
  IRestClient& client = run.client;
  const RequestOptions& options = run.options;
  const RequestBody body = LoadRequestBody(run);
  ApplyTransportOptions(client, options);
  AddHeaders(client, options);
  ApplyBasicAuthorization(client, run.credentials);
  ApplyBearerToken(client, run.credentials);
  TokenRequest* sendToken = tokenRequest;
  if (body.table && tokenRequest) {
    AuthorizeSubmission(run, *tokenRequest);
    sendToken = nullptr;
  }

  const SendResult sent =
      WithElapsedIndicator(run.showsElapsedTime, [&] { return Send(run, sendToken, body); });
  const std::vector<trace::Fact> facts = run.trace.take();
  // A transport that failed holds no response: its status is then 0.
  const ResponseHead head = ReadResponseHead(client);
  const bool responseArrived = head.statusCode > 0;
  const size_t tokenFacts = TokenExchangeFactCount(facts);
  run.verbose.facts(std::span(facts).first(tokenFacts));
  run.verbose.request(client, options.method, options.url,
                      BodyNote(run, body, sendToken != nullptr));
  run.verbose.facts(std::span(facts).subspan(tokenFacts));
  const BodyPlan plan = responseArrived ? PlanResponseBody(run) : BodyPlan{};
  // Binary bytes could garble a terminal: they go to a file or a pipe, or
  // to the terminal when -o - says so.
  const bool refused =
      plan.form == BodyPlan::Form::kBytes && !plan.binary.empty() && IsTerminal(run.out);
  if (responseArrived) {
    run.verbose.response(client, head);
    if (!refused) WarnIfStillCoded(client, StillCodedBodyPlace(options, plan));
    if (options.includeHeaders) Write(run.out, FormatResponseHead(head));
  }
  CheckSendStatus(
      run, sent, sendToken != nullptr, responseArrived,
      plan.form != BodyPlan::Form::kText || options.bodyReading != BodyReading::kContentType,
      facts);
  if (sendToken != nullptr && head.statusCode == http::kUnauthorized) {
    throw CommandFailure(kExitHttpError,
                         "the server refused the access token from --token-url (401; check "
                         "--scope, and that the token endpoint serves this server)");
  }
  if (refused) {
    RefuseBinaryBody(run, plan, head.statusCode);
  } else {
    WriteResponseBody(run, plan, sent.decodes ? &sent.text : nullptr);
  }
  if (head.statusCode >= http::kFirstClientError) {
    throw CommandFailure(kExitHttpError, "the server answered " + FormatStatusLine(head));
  }
}

void RunCommand(IRestClient& client, const RequestOptions& options, const Credentials& credentials,
                const std::string& moduleFolder, ComponentTrace& trace, std::FILE* out) {
  const VerboseLog verbose(options.verbose, stderr);
  const RunContext run{client, options, credentials, moduleFolder,
                       out,    verbose, trace,       ShowsElapsedTime(options.silent)};
  WarnAboutOldTls(options);
  if (options.caFile) verbose.note("CA certificates from --cacert " + Quoted(*options.caFile));
  if (options.caDirectory) {
    verbose.note("CA certificates from --capath " + Quoted(*options.caDirectory));
  }
  std::optional<TokenRequest> tokenRequest;
  if (options.token) {
    DescribeTokenRequest(options, *options.token, credentials, tokenRequest.emplace());
    verbose.note(DescribeTokenOptions(*options.token));
  }
  switch (options.output) {
    case OutputMode::kToken:
      RunTokenRequest(run, *tokenRequest);
      return;
    case OutputMode::kTable:
    case OutputMode::kJson:
      RunTableRetrieval(run, tokenRequest ? &*tokenRequest : nullptr);
      return;
    case OutputMode::kResponse:
      break;
  }
  RunRequest(run, tokenRequest ? &*tokenRequest : nullptr);
}

}  // namespace RESTClient::host
