/* A host of the restclient module written in C11, from the SDK's documented
 * ABI alone (CHostAbi.h): it loads the module, makes a client, and drives it
 * through slots of its table of operations with strings laid out by hand:
 * literals that own nothing, blocks of the shared runtime, a text with a NUL
 * inside. Then two exchanges with a server, and the response read back.
 *
 *   c_host MODULE URL
 *
 * MODULE: the module's file; URL: the server's address without a path.
 * Prints one line per step. Exit code: 0 when every step ran, 2 for wrong
 * arguments, 3 when the module cannot be loaded or gives no client, 4 when
 * a string that the module gave breaks the documented layout. */
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "CHostAbi.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <dlfcn.h>
#endif

static RcCreateRestClient FindCreateRestClient(const char* path) {
  RcCreateRestClient create = NULL;
#if defined(_WIN32)
  HMODULE module = LoadLibraryA(path);
  if (module == NULL) return NULL;
  /* Through the generic operation type, which any function type casts to. */
  create = (RcCreateRestClient)(RcOperation)GetProcAddress(module, "CreateRestClient");
#else
  void* module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (module == NULL) return NULL;
  void* symbol = dlsym(module, "CreateRestClient");
  /* POSIX gives a function's address as an object pointer. */
  memcpy(&create, &symbol, sizeof create);
#endif
  return create;
}

static uint32_t UnitCount(const char16_t* text) {
  uint32_t count = 0;
  while (text[count] != 0) ++count;
  return count;
}

/* A string over a literal: nothing allocated, nothing to release. */
static RcWideString Borrowed(char16_t* text) {
  RcWideString string = {text, UnitCount(text), 0};
  return string;
}

/* A string that owns a block of the shared runtime, as the SDK lays one
 * out: (capacity + 1) code units. The caller releases `data`. */
static int Owned(const char* ascii, RcWideString* string) {
  const size_t length = strlen(ascii);
  char16_t* block = ShrAllocate((uint32_t)((length + 1) * sizeof(char16_t)));
  if (block == NULL) return 0;
  for (size_t i = 0; i < length; ++i) block[i] = (char16_t)(unsigned char)ascii[i];
  block[length] = 0;
  string->data = block;
  string->length = (uint32_t)length;
  string->capacity = (uint32_t)length;
  return 1;
}

/* ASCII as it is; CR, LF, backslash and every other unit escaped. */
static void PrintUnits(const char16_t* units, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    const unsigned unit = units[i];
    if (unit == '\r') {
      fputs("\\r", stdout);
    } else if (unit == '\n') {
      fputs("\\n", stdout);
    } else if (unit == '\\') {
      fputs("\\\\", stdout);
    } else if (unit >= 0x20 && unit < 0x7F) {
      putchar((int)unit);
    } else {
      printf("\\u%04x", unit);
    }
  }
}

static void PrintStatus(const char* step, int32_t status) {
  printf("%s: %d\n", step, (int)status);
}

static void PrintText(const char* step, const char16_t* text) {
  printf("%s: ", step);
  if (text == NULL) {
    fputs("(null)", stdout);
  } else {
    PrintUnits(text, UnitCount(text));
  }
  putchar('\n');
}

/* A string that the module gave: its fields checked against the layout,
 * then its text. 0 when it breaks the layout. */
static int PrintString(const char* step, const RcWideString* string) {
  if (string == NULL || string->data == NULL || string->data[string->length] != 0 ||
      (string->capacity != 0 && string->capacity < string->length)) {
    printf("%s: a string out of layout\n", step);
    return 0;
  }
  printf("%s: ", step);
  PrintUnits(string->data, string->length);
  putchar('\n');
  return 1;
}

/* The server's address followed by `path`, as UTF-16; null without memory. */
static char16_t* Url(const char* base, const char* path) {
  const size_t baseLength = strlen(base);
  const size_t pathLength = strlen(path);
  char16_t* url = malloc((baseLength + pathLength + 1) * sizeof(char16_t));
  if (url == NULL) return NULL;
  for (size_t i = 0; i < baseLength; ++i) url[i] = (char16_t)(unsigned char)base[i];
  for (size_t i = 0; i < pathLength; ++i) url[baseLength + i] = (char16_t)(unsigned char)path[i];
  url[baseLength + pathLength] = 0;
  return url;
}

/* The typed entries of the client's table that the host calls. */
struct Client {
  RcObject* self;
  RcStatusOperation clearRequestHeaders;
  RcSetRequestHeaderOperation setRequestHeader;
  RcLookupOperation getRequestHeader;
  RcSetRequestHeadersOperation setRequestHeaders;
  RcResultOperation getRequestHeaders;
  RcSendWithBodyOperation sendRequestWithBody;
  RcSendWithoutBodyOperation sendRequestWithoutBody;
  RcLookupOperation getResponseHeader;
  RcResultOperation getResponseHeaders;
  RcStatusOperation getResponseStatusCode;
  RcResultOperation getResponseStatusText;
  RcTextOperation getResponseText;
  RcDestroyOperation destroy;
};

static struct Client Bind(RcObject* self) {
  const RcOperation* slots = self->operations;
  struct Client client;
  client.self = self;
  client.clearRequestHeaders = (RcStatusOperation)slots[kRcSlotClearRequestHeaders];
  client.setRequestHeader = (RcSetRequestHeaderOperation)slots[kRcSlotSetRequestHeader];
  client.getRequestHeader = (RcLookupOperation)slots[kRcSlotGetRequestHeader];
  client.setRequestHeaders = (RcSetRequestHeadersOperation)slots[kRcSlotSetRequestHeaders];
  client.getRequestHeaders = (RcResultOperation)slots[kRcSlotGetRequestHeaders];
  client.sendRequestWithBody = (RcSendWithBodyOperation)slots[kRcSlotSendRequestWithBody];
  client.sendRequestWithoutBody = (RcSendWithoutBodyOperation)slots[kRcSlotSendRequestWithoutBody];
  client.getResponseHeader = (RcLookupOperation)slots[kRcSlotGetResponseHeader];
  client.getResponseHeaders = (RcResultOperation)slots[kRcSlotGetResponseHeaders];
  client.getResponseStatusCode = (RcStatusOperation)slots[kRcSlotGetResponseStatusCode];
  client.getResponseStatusText = (RcResultOperation)slots[kRcSlotGetResponseStatusText];
  client.getResponseText = (RcTextOperation)slots[kRcSlotGetResponseText];
  client.destroy = (RcDestroyOperation)slots[kRcSlotDestroy];
  return client;
}

/* The last response: status, status text, two header lookups, the block. */
static int PrintResponse(struct Client* client) {
  RcWideString answer = Borrowed(u"x-answer");
  RcWideString missing = Borrowed(u"X-Missing");
  PrintStatus("status", client->getResponseStatusCode(client->self));
  return PrintString("status text", client->getResponseStatusText(client->self)) &&
         PrintString("header x-answer", client->getResponseHeader(client->self, &answer)) &&
         PrintString("header X-Missing", client->getResponseHeader(client->self, &missing)) &&
         PrintString("response headers", client->getResponseHeaders(client->self));
}

/* Headers set with each kind of string, and read back. */
static int SetHeaders(struct Client* client) {
  RcWideString name = Borrowed(u"X-Borrowed");
  RcWideString value = Borrowed(u"a literal, not copied");
  PrintStatus("set X-Borrowed", client->setRequestHeader(client->self, &name, &value, 0));

  RcWideString ownedName;
  RcWideString ownedValue;
  if (!Owned("X-Owned", &ownedName)) return 0;
  if (!Owned("a block of the shared runtime", &ownedValue)) return 0;
  PrintStatus("set X-Owned", client->setRequestHeader(client->self, &ownedName, &ownedValue, 1));
  /* The module kept no pointer to them. */
  ShrRelease(ownedName.data);
  ShrRelease(ownedValue.data);

  /* The length counts, not the first NUL: this name holds a NUL. */
  char16_t nulInside[] = u"X-Cut\0Off";
  const RcWideString cut = {nulInside, 9, 0};
  PrintStatus("set X-Cut\\u0000Off", client->setRequestHeader(client->self, &cut, &value, 0));

  RcWideString lookup = Borrowed(u"x-borrowed");
  RcWideString empty = Borrowed(u"");
  return PrintString("get x-borrowed", client->getRequestHeader(client->self, &lookup)) &&
         PrintString("get (empty name)", client->getRequestHeader(client->self, &empty)) &&
         PrintString("request headers", client->getRequestHeaders(client->self));
}

static int Exchange(struct Client* client, const char* base) {
  char16_t* postUrl = Url(base, "/c-host/post");
  char16_t* getUrl = Url(base, "/c-host/get");
  int ok = postUrl != NULL && getUrl != NULL;
  const char16_t* text = NULL;
  if (ok) {
    PrintStatus("POST", client->sendRequestWithBody(client->self, u"POST", postUrl,
                                                    u"ping from C \u00e9", &text));
    PrintText("POST text", text);
    ok = PrintResponse(client);
  }
  if (ok) {
    PrintStatus("clear", client->clearRequestHeaders(client->self));
    RcWideString block = Borrowed(u"Accept: text/plain\r\nX-Block: 2");
    PrintStatus("set block", client->setRequestHeaders(client->self, &block));
    ok = PrintString("request headers", client->getRequestHeaders(client->self));
  }
  if (ok) {
    PrintStatus("GET", client->sendRequestWithoutBody(client->self, u"GET", getUrl, NULL));
    PrintStatus("GET text", client->getResponseText(client->self, &text));
    PrintText("GET text", text);
    ok = PrintResponse(client);
  }
  free(postUrl);
  free(getUrl);
  return ok;
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s MODULE URL\n", argv[0]);
    return 2;
  }
#if defined(_WIN32)
  /* Lines end in LF, as on Linux. */
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  const RcCreateRestClient create = FindCreateRestClient(argv[1]);
  if (create == NULL) {
    fprintf(stderr, "cannot load %s\n", argv[1]);
    return 3;
  }
  RcObject* self = create();
  if (self == NULL) return 3;
  struct Client client = Bind(self);
  const int ok = SetHeaders(&client) && Exchange(&client, argv[2]);
  client.destroy(self);
  fflush(stdout);
  return ok ? 0 : 4;
}
