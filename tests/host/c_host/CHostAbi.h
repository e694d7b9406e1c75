/* The module's interface as a host written in C declares it, from the SDK's
 * documentation alone (docs/interfaces.md, restclient/WideString.h and
 * restclient/IRestClient.h): the string's three fields, the client as a
 * pointer to its table of operations, the slots that the C host calls with
 * their function types, and the exported functions it uses. Compiled as C11
 * by the C host, and as C++ by the test that checks it against the SDK's own
 * declarations. */
#pragma once

#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#if defined(_WIN32) && defined(__i386__)
/* Operations are __thiscall (the object in ECX, the callee pops), exported
 * functions __cdecl. */
#define RC_OPERATION __attribute__((thiscall))
#define RC_EXPORTED __cdecl
#else
#define RC_OPERATION
#define RC_EXPORTED
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The SDK's WideString: data[length] is 0; capacity 0 means the storage is
 * not the string's (a literal here), else it is a block of the shared
 * runtime of (capacity + 1) code units. */
typedef struct RcWideString {
  char16_t* data;
  uint32_t length;
  uint32_t capacity;
} RcWideString;

/* Any entry of a table of operations, before it is cast to its own type. */
typedef void (*RcOperation)(void);

/* An object of any interface: its first word points at its table. */
typedef struct RcObject {
  const RcOperation* operations;
} RcObject;

/* The IRestClient slots that the C host calls. */
enum {
  kRcSlotClearRequestHeaders = 8,
  kRcSlotSetRequestHeader = 9,
  kRcSlotGetRequestHeader = 10,
  kRcSlotSetRequestHeaders = 11,
  kRcSlotGetRequestHeaders = 12,
  kRcSlotSendRequestWithBody = 30,
  kRcSlotSendRequestWithoutBody = 31,
  kRcSlotGetResponseHeader = 32,
  kRcSlotGetResponseHeaders = 33,
  kRcSlotGetResponseStatusCode = 34,
  kRcSlotGetResponseStatusText = 35,
  kRcSlotGetResponseText = 38,
  kRcSlotDestroy = 41
};

#if defined(_WIN32) && defined(__i386__)
/* GCC's pedantic mode reports thiscall on a C function type as meant for
 * C++ methods: calling C++ methods from C is what it is here for. */
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
#endif
typedef int32_t(RC_OPERATION* RcStatusOperation)(RcObject* self);
typedef int32_t(RC_OPERATION* RcSetRequestHeaderOperation)(RcObject* self, const RcWideString* name,
                                                           const RcWideString* value,
                                                           int32_t replace);
typedef const RcWideString*(RC_OPERATION* RcLookupOperation)(RcObject* self,
                                                             const RcWideString* name);
typedef int32_t(RC_OPERATION* RcSetRequestHeadersOperation)(RcObject* self,
                                                            const RcWideString* block);
typedef const RcWideString*(RC_OPERATION* RcResultOperation)(RcObject* self);
typedef int32_t(RC_OPERATION* RcSendWithBodyOperation)(RcObject* self, const char16_t* method,
                                                       const char16_t* url, const char16_t* body,
                                                       const char16_t** out);
typedef int32_t(RC_OPERATION* RcSendWithoutBodyOperation)(RcObject* self, const char16_t* method,
                                                          const char16_t* url,
                                                          const char16_t** out);
typedef int32_t(RC_OPERATION* RcTextOperation)(RcObject* self, const char16_t** out);
typedef void(RC_OPERATION* RcDestroyOperation)(RcObject* self);
#if defined(_WIN32) && defined(__i386__)
#pragma GCC diagnostic pop
#endif

/* The module's factory, found by name at run time. */
typedef RcObject*(RC_EXPORTED* RcCreateRestClient)(void);

#ifndef __cplusplus
/* The shared runtime library's heap, linked (C++ has SharedRuntime.h). */
void* RC_EXPORTED ShrAllocate(uint32_t size);
void RC_EXPORTED ShrRelease(void* block);
#endif

#ifdef __cplusplus
}
#endif
