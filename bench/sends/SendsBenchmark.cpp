// bench_sends: sequential small GETs against a loopback server (nginx when
// the machine has it, else the tests' in-process server), the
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
// Usage: bench_sends [--in-process-server]. Given two CPUs or more (taskset -c 2,3
// bench_sends), the server runs on the first and the client on the second
// (CpuPlacement.h).
#include <curl/curl.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "BoundedServer.h"
#include "CpuPlacement.h"
#include "CurlReference.h"
#include "ModuleClient.h"
#include "NginxServer.h"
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
constexpr size_t kRequestBudget = kSides * kRequestsPerSide + 32;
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

// The three answers, the same from either server.
std::vector<FixedAnswer> FixedAnswers() {
  return {{kPlainPath, "text/plain", std::string(kBody)},
          {kCharsetPath, "text/plain; charset=utf-8", std::string(kBody)},
          {kTokenPath, "application/json",
           std::string(R"({"access_token":")") + kAccessToken +
               R"(","token_type":"Bearer","expires_in":3600})"}};
}

std::map<std::string, test::ScriptedResponse> Responses() {
  std::map<std::string, test::ScriptedResponse> responses;
  for (const FixedAnswer& answer : FixedAnswers()) {
    responses.emplace(answer.path,
                      test::ScriptedResponse::Text(200, answer.body, answer.contentType));
  }
  return responses;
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

// One client per side, each made once and kept, so each keeps its
// connection alive, and the token request of the token side.
struct Clients {
  Clients(const std::function<std::string(std::string_view)>& url)
      : reference(url(kPlainPath)),
        module(url(kPlainPath)),
        moduleWithCharset(url(kCharsetPath)),
        authorized(url(kPlainPath)),
        tokenRequest(ClientCredentials(url(kTokenPath))),
        withBearer(url(kPlainPath)) {}

  CurlReference reference;
  ModuleClient module;
  ModuleClient moduleWithCharset;
  ModuleClient authorized;
  host::TokenRequest tokenRequest;
  ModuleClient withBearer;
};

// Every side gets the right answer; the token side asks for its token
// once (`tokenRequests` counts the token endpoint's answers) and finds it
// cached from then on; the side with SetBearerToken sets the same token.
// These requests also open the connections that the measured ones reuse.
bool CheckAnswers(Clients& clients, const std::function<size_t()>& tokenRequests) {
  const std::u16string expected(kBody.begin(), kBody.end());
  if (!clients.reference.Get() || clients.reference.body() != kBody) {
    std::fprintf(stderr, "libcurl did not get the response\n");
    return false;
  }
  if (!clients.module.Get() || clients.module.text() != expected) {
    std::fprintf(stderr, "the module did not get the response (is the transport beside it?)\n");
    return false;
  }
  if (!clients.moduleWithCharset.Get() || clients.moduleWithCharset.text() != expected) {
    std::fprintf(stderr, "the module did not decode the response that names its charset\n");
    return false;
  }
  const size_t asked = tokenRequests();
  for (int send = 0; send < 2; ++send) {
    if (!clients.authorized.AuthorizedGet(&clients.tokenRequest) ||
        clients.authorized.text() != expected) {
      std::fprintf(stderr, "the module did not send the request with the token\n");
      return false;
    }
    if (tokenRequests() != asked + 1) {
      std::fprintf(stderr, "the token was not asked for once and then taken from the cache\n");
      return false;
    }
  }
  const std::string token(kAccessToken);
  if (!clients.withBearer.SetBearerToken(std::u16string(token.begin(), token.end()).c_str()) ||
      !clients.withBearer.Get() || clients.withBearer.text() != expected) {
    std::fprintf(stderr, "the send with the Authorization line set once failed\n");
    return false;
  }
  return true;
}

// What only the in-process server can see, with clients of its own: the
// module and libcurl put the same request on the wire, the token side
// carries its token, and the side with SetBearerToken sends the same
// request as the token side; or the comparison would mean nothing.
bool CheckWire(BoundedServer& server) {
  Clients clients([&](std::string_view path) { return server.url(path); });
  if (!clients.reference.Get()) return false;
  const std::string referenceHead = server.lastRequestHead();
  if (!clients.module.Get()) return false;
  const std::string moduleHead = server.lastRequestHead();
  if (moduleHead != referenceHead) {
    std::fprintf(stderr, "the requests differ:\n--- libcurl\n%s--- module\n%s",
                 referenceHead.c_str(), moduleHead.c_str());
    return false;
  }
  // A scope of its own keeps this token out of the cache entry of the
  // measured token side, which must ask for its token itself.
  clients.tokenRequest.setScope(u"wire-check");
  const std::string authorization = std::string("Authorization: Bearer ") + kAccessToken + "\r\n";
  if (!clients.authorized.AuthorizedGet(&clients.tokenRequest) ||
      server.lastRequestHead().find(authorization) == std::string::npos) {
    std::fprintf(stderr, "the module did not send the request with the token\n");
    return false;
  }
  const std::string authorizedHead = server.lastRequestHead();
  const std::string token(kAccessToken);
  if (!clients.withBearer.SetBearerToken(std::u16string(token.begin(), token.end()).c_str()) ||
      !clients.withBearer.Get() || server.lastRequestHead() != authorizedHead) {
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

void PrintSummary(const std::vector<Side>& sides, const char* server,
                  std::optional<size_t> connections, const CpuPlacement& placement) {
  const Side& reference = sides[0];
  const Side& module = sides[1];
  const Side& moduleWithCharset = sides[2];
  const Side& authorized = sides[3];
  const Side& withBearer = sides[4];
  PrintHeading("bench_sends: sequential GETs, 60-byte text response, keep-alive");
  std::printf("  server: %s\n", server);
  std::printf("  %zu rounds of %zu requests per side, alternating; medians over the rounds\n",
              kRounds, kBlockSize);
  if (placement.serverCpu() && placement.clientCpu()) {
    std::printf("  server on CPU %d, client on CPU %d\n", *placement.serverCpu(),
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
  if (connections) {
    std::printf(
        "  connections opened: %zu (one per side and one for the token when keep-alive holds)\n",
        *connections);
  }
}

}  // namespace
}  // namespace RESTClient::bench

int main(int argc, char** argv) {
  using namespace RESTClient::bench;
  const bool inProcessOnly = argc == 2 && std::string_view(argv[1]) == "--in-process-server";
  if (argc > 2 || (argc == 2 && !inProcessOnly)) {
    std::fprintf(stderr, "usage: %s [--in-process-server]\n", argv[0]);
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
    // The servers start on the server's CPU; the client moves to its own.
    placement.BindForServer();
    BoundedServer inProcess(Responses(), kRequestBudget, kServerLifetime);
    std::unique_ptr<NginxServer> nginx;
    if (!inProcessOnly) {
      std::string why;
      nginx = NginxServer::Start(FixedAnswers(), kTokenPath, placement.serverCpu(), kServerLifetime,
                                 why);
      if (!nginx)
        std::printf("  nginx not used (%s): the in-process server answers\n", why.c_str());
    }
    placement.BindForClient();
    const bool wireChecked = CheckWire(inProcess);
    const uint32_t checkConnections = inProcess.connectionsAccepted();
    std::optional<Clients> clients;
    if (nginx) {
      clients.emplace([&](std::string_view path) { return nginx->url(path); });
    } else {
      clients.emplace([&](std::string_view path) { return inProcess.url(path); });
    }
    const auto tokenRequests = [&] {
      return nginx ? nginx->tokenRequests() : inProcess.answeredFor(kTokenPath);
    };
    if (wireChecked && CheckAnswers(*clients, tokenRequests)) {
      std::vector<Side> sides;
      sides.push_back({"raw libcurl", [&] { return clients->reference.Get(); }, {}, {}});
      sides.push_back({"module", [&] { return clients->module.Get(); }, {}, {}});
      sides.push_back(
          {"module charset=utf-8", [&] { return clients->moduleWithCharset.Get(); }, {}, {}});
      sides.push_back({"module cached token",
                       [&] { return clients->authorized.AuthorizedGet(&clients->tokenRequest); },
                       {},
                       {}});
      sides.push_back({"module bearer line", [&] { return clients->withBearer.Get(); }, {}, {}});
      const RoundsResult result = RunPairedRounds(sides, kRounds, kBlockSize, kTimeLimit);
      std::optional<size_t> connections;
      if (nginx) {
        connections = nginx->connectionsAccepted();
      } else {
        connections = inProcess.connectionsAccepted() - checkConnections;
      }
      PrintSummary(sides, nginx ? "nginx" : "the in-process server", connections, placement);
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
