// The delegate through which a client fills data-bound objects from response
// bodies and takes the texts it submits. A host implements it, or installs a
// client as its own delegate (IRestClient derives from it).
//
// ABI: slot numbers are fixed; never reorder, only append in IRestClient.
#pragma once

#include <cstdint>

namespace RESTClient {

class IDataBoundObject;  // the host's data-bound object (IDataBoundObject.h)

class IRestClientDelegate {
 public:
  // Slot 0: hands a response body to a data-bound object; the status goes
  // back to the host unchanged. The bytes are valid for this call only.
  /* 0 */ virtual int32_t ImportData(IDataBoundObject* object, const uint8_t* bytes,
                                     uint32_t length) noexcept = 0;
  // Slot 1: the second import form, same arguments.
  /* 1 */ virtual int32_t ImportData2(IDataBoundObject* object, const uint8_t* bytes,
                                      uint32_t length) noexcept = 0;
  // Slot 2: the text of a data-bound object, or null.
  /* 2 */ virtual const char16_t* ExportObjectText(IDataBoundObject* object) noexcept = 0;
  // Slots 3 to 6: the export text of the object being submitted, selected by
  // five, two, three or six export values; null when there is none.
  /* 3 */ virtual const char16_t* ExportDataA(IDataBoundObject* object, int32_t value1,
                                              int32_t value2, int32_t value3, int32_t value4,
                                              int32_t value5) noexcept = 0;
  /* 4 */ virtual const char16_t* ExportDataB(IDataBoundObject* object, int32_t value1,
                                              int32_t value2) noexcept = 0;
  /* 5 */ virtual const char16_t* ExportDataC(IDataBoundObject* object, int32_t value1,
                                              int32_t value2, int32_t value3) noexcept = 0;
  /* 6 */ virtual const char16_t* ExportDataD(IDataBoundObject* object, int32_t value1,
                                              int32_t value2, int32_t value3, int32_t value4,
                                              int32_t value5, int32_t value6) noexcept = 0;

 protected:
  // Objects end through their own release operation, never through delete.
  ~IRestClientDelegate() = default;
};

}  // namespace RESTClient
