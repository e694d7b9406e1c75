// --table and --json: the URL retrieved into a DataTable through the
// module's data-bound object component (the client is its own delegate),
// printed as an aligned table or as JSON.
#include <span>
#include <string>

#include "BodyCoding.h"
#include "ClientResponse.h"
#include "ClientSetup.h"
#include "CommandFailure.h"
#include "ComponentTrace.h"
#include "ElapsedIndicator.h"
#include "LibraryFiles.h"
#include "ModuleLoader.h"
#include "RunContext.h"
#include "StatusMessages.h"
#include "TokenFailure.h"
#include "Utf8.h"
#include "datatable/DataTable.h"
#include "http/HttpStatus.h"
#include "restclient/StatusCodes.h"

namespace RESTClient::host {

namespace {

std::string RefusedAuthorization(const RunContext& run, int32_t httpStatus) {
  if (httpStatus != http::kUnauthorized) return "";
  if (run.options.token) return " (it refused the access token from --token-url)";
  if (run.credentials.bearerToken) return " (it refused the bearer token; it may have expired)";
  return " (it wants credentials)";
}

void PrintTable(const RunContext& run, DataTable& table) {
  if (run.options.output == OutputMode::kTable) {
    Write(run.out, table.ToAlignedText());
    return;
  }
  const char16_t* json = run.client.ExportObjectText(&table);
  if (json == nullptr) throw CommandFailure(kExitModule, "the table cannot be written as JSON");
  Write(run.out, Utf8FromUtf16(json) + "\n");
}

}  // namespace

void RunTableRetrieval(const RunContext& run, TokenRequest* tokenRequest) {
  IRestClient& client = run.client;
  ApplyTransportOptions(client, run.options);
  AddHeaders(client, run.options);
  ApplyBasicAuthorization(client, run.credentials);
  ApplyBearerToken(client, run.credentials);
  client.SetDelegate(&client);

  // --repeat: the same retrieval again with the same client, so that its
  // token comes from the process's cache; the last table is printed.
  DataTable table;
  const int32_t status = WithElapsedIndicator(run.showsElapsedTime, [&] {
    int32_t last = client.RetrieveGet(&table, Wide(run.options.url), tokenRequest);
    for (int32_t done = 1; done < run.options.repeat && last >= 0; ++done) {
      last = client.RetrieveGet(&table, Wide(run.options.url), tokenRequest);
    }
    return last;
  });
  const ResponseHead head = ReadResponseHead(client);
  const std::vector<trace::Fact> facts = run.trace.take();
  if (tokenRequest != nullptr) {
    run.verbose.note(
        "each retrieval carries an access token for --token-url (from the cache "
        "when it holds one)");
  }
  const size_t tokenFacts = TokenExchangeFactCount(facts);
  run.verbose.facts(std::span(facts).first(tokenFacts));
  run.verbose.request(client, u"GET", run.options.url, "");
  run.verbose.facts(std::span(facts).subspan(tokenFacts));
  if (head.statusCode > 0) run.verbose.response(client, head);
  if (head.statusCode == http::kOk) WarnIfStillCoded(client, "the table is read from");
  // A response other than 200 is not imported: without a token request the
  // retrieval answers -1, with one the HTTP status.
  if (head.statusCode > 0 && head.statusCode != http::kOk) {
    throw CommandFailure(head.statusCode >= http::kFirstClientError ? kExitHttpError : kExitModule,
                         "no table: the server answered " + FormatStatusLine(head) +
                             RefusedAuthorization(run, head.statusCode));
  }
  if (status >= 0 && head.statusCode == http::kOk) {
    PrintTable(run, table);
    return;
  }
  if (status == kStatusNoAccessToken) {
    RequireComponent(run.moduleFolder, kOAuthComponentFile, "OAuth component");
  } else if (status == kStatusFailed && head.statusCode == http::kOk) {
    RequireComponent(run.moduleFolder, kGridletComponentFile, "data-bound object component");
  }
  throw CommandFailure(ExitCodeForStatus(status),
                       DescribeTokenFailure(status, FailureContext::kRetrieval, facts));
}

}  // namespace RESTClient::host
