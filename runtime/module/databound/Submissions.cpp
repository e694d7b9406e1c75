// Submissions: the delegate's export text of a data-bound object, sent as
// the body of a POST through SendRequestWithBody.
#include "module/CRestClient.h"
#include "module/request/HeaderBlock.h"
#include "restclient/StatusCodes.h"

namespace RESTClient {

// Makes the export interface first, because the client's own ExportDataA to ExportDataD read it
// through RunningExport and answer null without one. It is released only after the send has
// returned, so a text that lives in the interface stays readable while it goes out.
template <class Export>
int32_t CRestClient::SubmitExport(const WideString& url, const char16_t** out,
                                  IDataBoundObject* object, Export exportText) noexcept {
  // The delegate is checked here because the callers' lambdas dereference it unchecked. A NUL
  // inside the URL would cut it short at c_str().
  if (!transport || delegate == nullptr || HoldsNul(url)) return kStatusFailed;
  // Without an interface the delegate is not asked at all, and the result is the same status as
  // for an empty text.
  if (dataBound.BeginExport(object) == nullptr) return kStatusNoExportText;
  const char16_t* text = exportText();
  // A null or empty text sends no request and leaves `out` untouched here.
  const int32_t status = (text == nullptr || text[0] == 0)
                             ? kStatusNoExportText
                             : SendRequestWithBody(u"POST", url.c_str(), text, out);
  // The interface lives only as long as the submission, whatever it gave.
  dataBound.ReleaseExport();
  return status;
}

// Needs no export interface: the client's own ExportObjectText reads the text from the object
// itself, so this form works even when the component cannot be loaded.
int32_t CRestClient::SubmitObjectText(const WideString& url, const char16_t** out,
                                      IDataBoundObject* object) noexcept {
  if (!transport || delegate == nullptr || HoldsNul(url)) return kStatusFailed;
  const char16_t* text = delegate->ExportObjectText(object);
  if (text == nullptr || text[0] == 0) return kStatusNoExportText;
  return SendRequestWithBody(u"POST", url.c_str(), text, out);
}

int32_t CRestClient::SubmitDataA(const WideString& url, const char16_t** out,
                                 IDataBoundObject* object, int32_t value1, int32_t value2,
                                 int32_t value3, int32_t value4, int32_t value5) noexcept {
  // Capturing by reference is sound, since SubmitExport calls the lambda before it returns.
  return SubmitExport(url, out, object, [&] {
    return delegate->ExportDataA(object, value1, value2, value3, value4, value5);
  });
}

int32_t CRestClient::SubmitDataD(const WideString& url, const char16_t** out,
                                 IDataBoundObject* object, int32_t value1, int32_t value2,
                                 int32_t value3, int32_t value4, int32_t value5,
                                 int32_t value6) noexcept {
  return SubmitExport(url, out, object, [&] {
    return delegate->ExportDataD(object, value1, value2, value3, value4, value5, value6);
  });
}

int32_t CRestClient::SubmitDataC(const WideString& url, const char16_t** out,
                                 IDataBoundObject* object, int32_t value1, int32_t value2,
                                 int32_t value3) noexcept {
  return SubmitExport(url, out, object,
                      [&] { return delegate->ExportDataC(object, value1, value2, value3); });
}

int32_t CRestClient::SubmitDataB(const WideString& url, const char16_t** out,
                                 IDataBoundObject* object, int32_t value1,
                                 int32_t value2) noexcept {
  // `object` counts twice: SubmitExport binds the interface to it, and the delegate receives it
  // too, though the client's own ExportDataB ignores that argument.
  return SubmitExport(url, out, object,
                      [&] { return delegate->ExportDataB(object, value1, value2); });
}

}  // namespace RESTClient
