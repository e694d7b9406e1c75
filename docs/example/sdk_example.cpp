// A complete host of the restclient module: it loads the module at run
// time, makes a client, installs the client as its own delegate, and
// retrieves a JSON array into a DataTable, with an OAuth token when a token
// endpoint is given.
//
//   sdk_example MODULE [URL [TOKEN_URL CLIENT_ID]]
//
// The client secret comes from the environment (EXAMPLE_CLIENT_SECRET),
// never from the command line. Without a URL the example only shows the
// client's request headers.
#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <string>

#include "datatable/DataTable.h"
#include "restclient/RestClientModule.h"
#include "restclient/StatusCodes.h"
#include "tokenrequest/TokenRequest.h"

namespace {

std::u16string Widen(const char* ascii) {
  std::u16string text;
  for (; *ascii != 0; ++ascii) text.push_back(static_cast<unsigned char>(*ascii));
  return text;
}

// Enough for the ASCII texts of this example; a real host converts UTF-16
// properly.
std::string Narrow(const char16_t* text) {
  std::string narrow;
  for (; text != nullptr && *text != 0; ++text) {
    narrow.push_back(*text < 0x80 ? static_cast<char>(*text) : '?');
  }
  return narrow;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace RESTClient;
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s MODULE [URL [TOKEN_URL CLIENT_ID]]\n", argv[0]);
    return 2;
  }
  // 1. Load the module and find its factory, as any host does.
#if defined(_WIN32)
  // restclientdll.dll; its components lie beside it. (A path in the ANSI
  // code page, as argv holds it.)
  wchar_t path[MAX_PATH];
  if (MultiByteToWideChar(CP_ACP, 0, argv[1], -1, path, MAX_PATH) == 0) return 2;
  HMODULE module = LoadLibraryW(path);
  if (module == nullptr) {
    std::fprintf(stderr, "cannot load %s: error %lu\n", argv[1], GetLastError());
    return 5;
  }
  void* factory = reinterpret_cast<void*>(GetProcAddress(module, "CreateRestClient"));
#else
  void* module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    std::fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
    return 5;
  }
  void* factory = dlsym(module, "CreateRestClient");
#endif
  auto createRestClient = reinterpret_cast<CreateRestClientFunction>(factory);
  if (createRestClient == nullptr) return 5;

  // 2. One client; it is its own delegate, so retrievals import through the
  // data-bound object component.
  IRestClient* client = createRestClient();
  if (client == nullptr) return 4;
  client->SetDelegate(client);

  // 3. Request headers, replaced by name with the flag 1.
  client->SetRequestHeader(WideString(u"Accept"), WideString(u"application/json"), 1);
  client->SetRequestHeader(WideString(u"X-Example"), WideString(u"1"), 0);
  std::printf("request headers:\n%s\n", Narrow(client->GetRequestHeaders().c_str()).c_str());

  int exitCode = 0;
  if (argc >= 3) {
    // 4. A token request, when a token endpoint is given.
    host::TokenRequest tokenRequest;
    ITokenRequest* authorization = nullptr;
    if (argc >= 5) {
      tokenRequest.setTokenLocation(Widen(argv[3]));
      tokenRequest.setGrantType(u"client_credentials");
      tokenRequest.setClientId(Widen(argv[4]));
      const char* secret = std::getenv("EXAMPLE_CLIENT_SECRET");
      if (secret != nullptr) tokenRequest.setClientSecret(Widen(secret));
      authorization = &tokenRequest;
    }
    // 5. The retrieval: the rows arrive in the table.
    DataTable table;
    const int32_t status = client->RetrieveGet(&table, WideString(Widen(argv[2])), authorization);
    if (status == kStatusSuccess) {
      std::printf("%d rows\n%s", table.RowCount(),
                  Narrow(client->ExportObjectText(&table)).c_str());
      std::printf("\n");
    } else {
      std::fprintf(stderr, "retrieval failed: %d (HTTP %d)\n", status,
                   client->GetResponseStatusCode());
      exitCode = 4;
    }
  }

  // 6. The client ends through Destroy; the module stays loaded.
  client->Destroy();
  return exitCode;
}
