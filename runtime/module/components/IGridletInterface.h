// The data-bound object component (tqgridlet190) as the module calls it.
// CreateGridletInterface(object, mode) makes an interface object for one of
// the host's data-bound objects: mode 0 gives an IGridletImport, mode 1 an
// IGridletExport. Each ends through its own Release.
//
// ABI: slot numbers are fixed. Reserved slots keep the named operations in
// place; they answer -1 (or null) and must never be removed.
#pragma once

#include <cstdint>

#include "restclient/Export.h"

namespace RESTClient {

class IDataBoundObject;

inline constexpr int32_t kGridletModeImport = 0;
inline constexpr int32_t kGridletModeExport = 1;

class IGridletImport {
 public:
  /* 0 */ virtual int32_t Reserved0() noexcept = 0;
  // Replaces the object's rows with those of the body; the status is handed
  // to the host unchanged.
  /* 1 */ virtual int32_t Import(const uint8_t* bytes, uint32_t length) noexcept = 0;
  // Appends the body's rows to the object's.
  /* 2 */ virtual int32_t Import2(const uint8_t* bytes, uint32_t length) noexcept = 0;
  /* 3 */ virtual void Release() noexcept = 0;

 protected:
  ~IGridletImport() = default;
};

// Texts handed out stay valid until Release.
class IGridletExport {
 public:
  /* 0 */ virtual const char16_t* Reserved0() noexcept = 0;
  /* 1 */ virtual const char16_t* Reserved1() noexcept = 0;
  /* 2 */ virtual const char16_t* Reserved2() noexcept = 0;
  /* 3 */ virtual const char16_t* Reserved3() noexcept = 0;
  /* 4 */ virtual const char16_t* Reserved4() noexcept = 0;
  /* 5 */ virtual const char16_t* Reserved5() noexcept = 0;
  /* 6 */ virtual const char16_t* Reserved6() noexcept = 0;
  /* 7 */ virtual const char16_t* Reserved7() noexcept = 0;
  /* 8 */ virtual const char16_t* Reserved8() noexcept = 0;
  /* 9 */ virtual const char16_t* Reserved9() noexcept = 0;
  /* 10 */ virtual const char16_t* Reserved10() noexcept = 0;
  /* 11 */ virtual const char16_t* Reserved11() noexcept = 0;
  /* 12 */ virtual const char16_t* Reserved12() noexcept = 0;
  /* 13 */ virtual const char16_t* Reserved13() noexcept = 0;
  /* 14 */ virtual const char16_t* Reserved14() noexcept = 0;
  /* 15 */ virtual const char16_t* ExportD(int32_t value1, int32_t value2, int32_t value3,
                                           int32_t value4, int32_t value5,
                                           int32_t value6) noexcept = 0;
  /* 16 */ virtual const char16_t* Reserved16() noexcept = 0;
  /* 17 */ virtual const char16_t* Reserved17() noexcept = 0;
  /* 18 */ virtual const char16_t* Reserved18() noexcept = 0;
  /* 19 */ virtual const char16_t* Reserved19() noexcept = 0;
  /* 20 */ virtual const char16_t* Reserved20() noexcept = 0;
  /* 21 */ virtual const char16_t* Reserved21() noexcept = 0;
  /* 22 */ virtual const char16_t* Reserved22() noexcept = 0;
  /* 23 */ virtual const char16_t* Reserved23() noexcept = 0;
  /* 24 */ virtual const char16_t* Reserved24() noexcept = 0;
  /* 25 */ virtual const char16_t* ExportC(int32_t value1, int32_t value2,
                                           int32_t value3) noexcept = 0;
  /* 26 */ virtual const char16_t* ExportA(int32_t value1, int32_t value2, int32_t value3,
                                           int32_t value4, int32_t value5) noexcept = 0;
  /* 27 */ virtual const char16_t* Reserved27() noexcept = 0;
  /* 28 */ virtual const char16_t* ExportB(int32_t value1, int32_t value2) noexcept = 0;
  /* 29 */ virtual const char16_t* Reserved29() noexcept = 0;
  /* 30 */ virtual const char16_t* Reserved30() noexcept = 0;
  /* 31 */ virtual const char16_t* Reserved31() noexcept = 0;
  /* 32 */ virtual const char16_t* Reserved32() noexcept = 0;
  /* 33 */ virtual const char16_t* Reserved33() noexcept = 0;
  /* 34 */ virtual const char16_t* Reserved34() noexcept = 0;
  /* 35 */ virtual const char16_t* Reserved35() noexcept = 0;
  /* 36 */ virtual const char16_t* Reserved36() noexcept = 0;
  /* 37 */ virtual const char16_t* Reserved37() noexcept = 0;
  /* 38 */ virtual const char16_t* Reserved38() noexcept = 0;
  /* 39 */ virtual const char16_t* Reserved39() noexcept = 0;
  /* 40 */ virtual const char16_t* Reserved40() noexcept = 0;
  /* 41 */ virtual const char16_t* Reserved41() noexcept = 0;
  /* 42 */ virtual const char16_t* Reserved42() noexcept = 0;
  /* 43 */ virtual const char16_t* Reserved43() noexcept = 0;
  /* 44 */ virtual const char16_t* Reserved44() noexcept = 0;
  /* 45 */ virtual const char16_t* Reserved45() noexcept = 0;
  /* 46 */ virtual void Release() noexcept = 0;

 protected:
  ~IGridletExport() = default;
};

extern "C" {
// Returns an IGridletImport* (mode 0) or IGridletExport* (mode 1), or null.
using CreateGridletInterfaceFunction = void*(RESTCLIENT_CALL*)(IDataBoundObject* object,
                                                               int32_t mode);
}

}  // namespace RESTClient
