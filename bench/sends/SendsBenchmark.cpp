// bench_sends: sequential small GETs against the loopback server, the
// module's SendRequestWithoutBody (one client, reused, so its transport
// keeps the connection alive) against libcurl used directly with one reused
// easy handle. Every side makes 60000 requests for the same 60-byte text
// response, in rounds of 1000 that alternate between the sides, and the
// ratios are medians over the rounds, of the wall-clock time and of the
// client thread's CPU time. A third side, the module again with a
// response that names its charset, shows the cost of the charset path; a
// fourth, AuthorizedSendNoBody with a token request whose token is cached
// (then GetResponseText), the cost of a cached token against the plain send;
// a fifth, the plain send with the same Authorization line set once by
// SetBearerToken, so that the fourth's cost without the line's own (its
// bytes on the wire and in the server) shows too.
//
// Usage: bench_sends (no arguments). Given two CPUs or more (taskset -c 2,3
// bench_sends), the server runs on the first and the client on the second
// (CpuPlacement.h).
#include <curl/curl.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "BoundedServer.h"
#include "CpuPlacement.h"
#include "CurlReference.h"
#include "ModuleClient.h"
#include "PairedRounds.h"
#include "Summary.h"
#include "TokenRequest.h"

namespace RESTClient::bench {
namespace {

constexpr size_t kRounds = 60;
constexpr size_t kBlockSize = 1000;  // requests per side and round
constexpr size_t kRequestsPerSide = kRounds * kBlockSize;
constexpr size_t kSides = 5;
// The measured requests and the few of the checks before them.
constexpr size_t kRequestBudget = kSides * kRequestsPerSide + 16;
// A run takes about fifteen seconds; the rounds stop at the time limit, the
// server a little later whatever happens.
constexpr std::chrono::seconds kTimeLimit{100};
constexpr std::chrono::seconds kServerLifetime{120};

constexpr std::string_view kBody = "Sixty bytes of plain text, the size of a small REST answer.\n";
static_assert(kBody.size() == 60);
constexpr char kPlainPath[] = "/items/42";
constexpr char kCharsetPath[] = "/items/42/utf8";
constexpr char kTokenPath[] = "/token";
constexpr char kAccessToken[] = "cached-access-token-0123456789";

std::map<std::string, test::ScriptedResponse> Responses() {
  return {
      {kPlainPath, test::ScriptedResponse::Text(200, std::string(kBody), "text/plain")},
      {kCharsetPath,
       test::ScriptedResponse::Text(200, std::string(kBody), "text/plain; charset=utf-8")},
      {kTokenPath, test::ScriptedResponse::Text(200,
                                                std::string(R"({"access_token":")") + kAccessToken +
                                                    R"(","token_type":"Bearer","expires_in":3600})",
                                                "application/json")}};
}

// A client_credentials request for the server's token endpoint; its token
// lives an hour, far longer than a run.
host::TokenRequest ClientCredentials(const std::string& tokenUrl) {
  host::TokenRequest request;
  request.setTokenLocation(std::u16string(tokenUrl.begin(), tokenUrl.end()));
  request.setGrantType(u"client_credentials");
  request.setClientId(u"bench-client");
  request.setClientSecret(u"bench-secret");
  request.setScope(u"items:read");
  return request;
}

// Nothing but the loopback server may be asked, whatever the environment
// says about proxies.
void IgnoreProxies() {
  for (const char* name :
       {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
    unsetenv(name);
  }
}

// Before measuring: every side gets the right answer, and the module and
// libcurl put the same request on the wire (same server, same port), or
// the comparison would mean nothing. These requests also open the
// connections that the measured ones reuse.
bool CheckSides(BoundedServer& server, CurlReference& reference, ModuleClient& module,
                ModuleClient& moduleWithCharset, ModuleClient& authorized,
                host::TokenRequest& tokenRequest, ModuleClient& withBearer) {
  const std::u16string expected(kBody.begin(), kBody.end());
  if (!reference.Get() || reference.body() != kBody) {
    std::fprintf(stderr, "libcurl did not get the response\n");
    return false;
  }
  const std::string referenceHead = server.lastRequestHead();
  if (!module.Get() || module.text() != expected) {
    std::fprintf(stderr, "the module did not get the response (is the transport beside it?)\n");
    return false;
  }
  const std::string moduleHead = server.lastRequestHead();
  if (moduleHead != referenceHead) {
    std::fprintf(stderr, "the requests differ:\n--- libcurl\n%s--- module\n%s",
                 referenceHead.c_str(), moduleHead.c_str());
    return false;
  }
  if (!moduleWithCharset.Get() || moduleWithCharset.text() != expected) {
    std::fprintf(stderr, "the module did not decode the response that names its charset\n");
    return false;
  }
  // The first authorized send asks the token endpoint, the second finds the
  // token cached: both carry it, and the second is the only request made.
  const std::string authorization = std::string("Authorization: Bearer ") + kAccessToken + "\r\n";
  for (int send = 0; send < 2; ++send) {
    const size_t before = server.answered();
    if (!authorized.AuthorizedGet(&tokenRequest) || authorized.text() != expected ||
        server.lastRequestHead().find(authorization) == std::string::npos) {
      std::fprintf(stderr, "the module did not send the response with the token\n");
      return false;
    }
    if (send == 1 && server.answered() != before + 1) {
      std::fprintf(stderr, "the token was not taken from the cache\n");
      return false;
    }
  }
  const std::string authorizedHead = server.lastRequestHead();
  const std::string token(kAccessToken);
  if (!withBearer.SetBearerToken(std::u16string(token.begin(), token.end()).c_str()) ||
      !withBearer.Get() || withBearer.text() != expected ||
      server.lastRequestHead() != authorizedHead) {
    std::fprintf(stderr, "the send with the same Authorization line differs\n");
    return false;
  }
  return true;
}

std::optional<double> RequestsPerSecond(const Side& side) {
  return Rate(static_cast<double>(kBlockSize), Median(side.blockSeconds));
}

// The side's requests/s (wall-clock) and its client CPU time per request.
void PrintSide(std::string_view label, const Side& side) {
  PrintRate(label, RequestsPerSecond(side), "requests/s");
  const std::optional<double> cpu = Median(side.blockCpuSeconds);
  std::printf("  %*s client CPU %.2f us/request\n", 44, "",
              cpu ? *cpu * 1e6 / static_cast<double>(kBlockSize) : 0.0);
}

// Both ratios of two sides; the target, where there is one, is judged on
// the client CPU time.
void PrintRatios(const std::string& label, const Side& ours, const Side& reference,
                 double target = 0) {
  PrintRatio(label + ", wall-clock", MedianSpeedRatio(ours, reference, Measure::kWall));
  PrintRatio(label + ", client CPU", MedianSpeedRatio(ours, reference, Measure::kCpu), target);
}

void PrintSummary(const std::vector<Side>& sides, uint32_t connections,
                  const CpuPlacement& placement) {
  const Side& reference = sides[0];
  const Side& module = sides[1];
  const Side& moduleWithCharset = sides[2];
  const Side& authorized = sides[3];
  const Side& withBearer = sides[4];
  PrintHeading("bench_sends: sequential GETs, 60-byte text response, keep-alive");
  std::printf("  %zu rounds of %zu requests per side, alternating; medians over the rounds\n",
              kRounds, kBlockSize);
  if (placement.serverCpu() && placement.clientCpu()) {
    std::printf("  server threads on CPU %d, client on CPU %d\n", *placement.serverCpu(),
                *placement.clientCpu());
  } else {
    std::printf("  server and client share the CPU they were given\n");
  }
  PrintSide("raw libcurl, one easy handle", reference);
  PrintSide("module SendRequestWithoutBody", module);
  PrintSide("module, response naming charset=utf-8", moduleWithCharset);
  PrintSide("module AuthorizedSendNoBody, cached token", authorized);
  PrintSide("module, the same line by SetBearerToken", withBearer);
  PrintRatios("module / raw libcurl", module, reference, 0.97);
  PrintRatios("charset=utf-8 / raw libcurl", moduleWithCharset, reference);
  PrintRatios("cached token / plain send", authorized, module, 0.97);
  PrintRatios("cached token / same line set once", authorized, withBearer);
  std::printf(
      "  connections opened: %u (one per side and one for the token when keep-alive holds)\n",
      connections);
}

}  // namespace
}  // namespace RESTClient::bench

int main(int argc, char** argv) {
  using namespace RESTClient::bench;
  if (argc > 1) {
    std::fprintf(stderr, "usage: %s (no arguments)\n", argv[0]);
    return 2;
  }
  IgnoreProxies();
  if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    std::fprintf(stderr, "libcurl cannot be set up\n");
    return 1;
  }
  const CpuPlacement placement;
  int status = 1;
  {
    // The server's threads start on its CPU; the client moves to its own.
    placement.BindForServer();
    BoundedServer server(Responses(), kRequestBudget, kServerLifetime);
    placement.BindForClient();
    CurlReference reference(server.url(kPlainPath));
    ModuleClient module(server.url(kPlainPath));
    ModuleClient moduleWithCharset(server.url(kCharsetPath));
    ModuleClient authorized(server.url(kPlainPath));
    RESTClient::host::TokenRequest tokenRequest = ClientCredentials(server.url(kTokenPath));
    ModuleClient withBearer(server.url(kPlainPath));
    if (CheckSides(server, reference, module, moduleWithCharset, authorized, tokenRequest,
                   withBearer)) {
      std::vector<Side> sides;
      sides.push_back({"raw libcurl", [&] { return reference.Get(); }, {}, {}});
      sides.push_back({"module", [&] { return module.Get(); }, {}, {}});
      sides.push_back({"module charset=utf-8", [&] { return moduleWithCharset.Get(); }, {}, {}});
      sides.push_back(
          {"module cached token", [&] { return authorized.AuthorizedGet(&tokenRequest); }, {}, {}});
      sides.push_back({"module bearer line", [&] { return withBearer.Get(); }, {}, {}});
      const RoundsResult result = RunPairedRounds(sides, kRounds, kBlockSize, kTimeLimit);
      PrintSummary(sides, server.connectionsAccepted(), placement);
      if (result.complete) {
        status = 0;
      } else {
        std::fprintf(stderr, "bench_sends stopped early: %s\n", result.failure.c_str());
      }
    }
  }
  curl_global_cleanup();
  return status;
}
