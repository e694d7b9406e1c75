// Submissions of data-bound objects' texts. They answer -1 until the
// data-bound object support is built.
#include "restclient/CRestClient.h"
#include "restclient/StatusCodes.h"

namespace RESTClient {

// No argument is read and the text pointer is not written, so after this status the caller's
// pointer still holds its earlier value.
int32_t CRestClient::SubmitObjectText(const WideString&, const char16_t**,
                                      IDataBoundObject*) noexcept {
  return kStatusFailed;
}

// Takes the same five trailing numbers as ExportDataA.
int32_t CRestClient::SubmitDataA(const WideString&, const char16_t**, IDataBoundObject*, int32_t,
                                 int32_t, int32_t, int32_t, int32_t) noexcept {
  return kStatusFailed;
}

// Six trailing numbers, as in ExportDataD; the argument count is what tells these methods apart.
int32_t CRestClient::SubmitDataD(const WideString&, const char16_t**, IDataBoundObject*, int32_t,
                                 int32_t, int32_t, int32_t, int32_t, int32_t) noexcept {
  return kStatusFailed;
}

// Three trailing numbers, matching ExportDataC.
int32_t CRestClient::SubmitDataC(const WideString&, const char16_t**, IDataBoundObject*, int32_t,
                                 int32_t, int32_t) noexcept {
  return kStatusFailed;
}

// Two trailing numbers, matching ExportDataB.
int32_t CRestClient::SubmitDataB(const WideString&, const char16_t**, IDataBoundObject*, int32_t,
                                 int32_t) noexcept {
  return kStatusFailed;
}

}  // namespace RESTClient
