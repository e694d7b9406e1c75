// A host delegate that hands every operation to a client's own delegate
// operations, which work through the data-bound object component. The
// common case: a host that has nothing to add installs
//   client->SetDelegate(client);
// or, to observe or adjust single operations, a subclass of this one:
//   ForwardingDelegate delegate(client);
//   client->SetDelegate(&delegate);
// The delegate must outlive its use by the client; it owns nothing.
#pragma once

#include <cstdint>

#include "restclient/IRestClient.h"

namespace RESTClient {

class ForwardingDelegate : public IRestClientDelegate {
 public:
  explicit ForwardingDelegate(IRestClient* client) noexcept : client_(client) {}
  virtual ~ForwardingDelegate() = default;

  int32_t ImportData(IDataBoundObject* object, const uint8_t* bytes,
                     uint32_t length) noexcept override {
    return client_->ImportData(object, bytes, length);
  }
  int32_t ImportData2(IDataBoundObject* object, const uint8_t* bytes,
                      uint32_t length) noexcept override {
    return client_->ImportData2(object, bytes, length);
  }
  const char16_t* ExportObjectText(IDataBoundObject* object) noexcept override {
    return client_->ExportObjectText(object);
  }
  const char16_t* ExportDataA(IDataBoundObject* object, int32_t value1, int32_t value2,
                              int32_t value3, int32_t value4, int32_t value5) noexcept override {
    return client_->ExportDataA(object, value1, value2, value3, value4, value5);
  }
  const char16_t* ExportDataB(IDataBoundObject* object, int32_t value1,
                              int32_t value2) noexcept override {
    return client_->ExportDataB(object, value1, value2);
  }
  const char16_t* ExportDataC(IDataBoundObject* object, int32_t value1, int32_t value2,
                              int32_t value3) noexcept override {
    return client_->ExportDataC(object, value1, value2, value3);
  }
  const char16_t* ExportDataD(IDataBoundObject* object, int32_t value1, int32_t value2,
                              int32_t value3, int32_t value4, int32_t value5,
                              int32_t value6) noexcept override {
    return client_->ExportDataD(object, value1, value2, value3, value4, value5, value6);
  }

 protected:
  IRestClient* client() const noexcept { return client_; }

 private:
  IRestClient* client_;
};

}  // namespace RESTClient
