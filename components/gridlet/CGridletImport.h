// The import interface of tqgridlet190: fills one data-bound object from
// response bodies. Import replaces the object's columns and rows, Import2
// appends rows. Each answers kGridletImported or a failure
// (GridletStatus.h); a failed import leaves the object as it was, a
// successful one leaves the rows it imported unchanged.
#pragma once

#include "module/components/IGridletInterface.h"
#include "restclient/IDataBoundObject.h"

namespace RESTClient {

class CGridletImport final : public IGridletImport {
 public:
  // Null when memory is short. `object` may be null: the imports then
  // answer kGridletNullObject.
  static CGridletImport* Create(IDataBoundObject* object) noexcept;

  int32_t Reserved0() noexcept override { return -1; }
  int32_t Import(const uint8_t* bytes, uint32_t length) noexcept override;
  int32_t Import2(const uint8_t* bytes, uint32_t length) noexcept override;
  void Release() noexcept override;

 private:
  explicit CGridletImport(IDataBoundObject* object) noexcept : object_(object) {}
  ~CGridletImport() = default;  // only through Release
  CGridletImport(const CGridletImport&) = delete;
  CGridletImport& operator=(const CGridletImport&) = delete;

  int32_t ImportBody(const uint8_t* bytes, uint32_t length, int32_t mode) noexcept;

  IDataBoundObject* const object_;
};

}  // namespace RESTClient
