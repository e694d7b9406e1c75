// The export interface of tqgridlet190: the JSON text of a selection of
// one data-bound object (GridletExportValues.h describes the export
// values). Every text it hands out stays valid until Release; a value out
// of range, a refused read or a lack of memory gives null.
#pragma once

#include <deque>
#include <string>

#include "module/components/IGridletInterface.h"
#include "restclient/IDataBoundObject.h"

namespace RESTClient {

// Hands out JSON texts of one borrowed data-bound object and owns every text until it is released.
// Create makes it on the heap, any number of exports may follow, and Release ends it together with
// all its texts. Each successful export adds a text and none is dropped earlier, so memory grows
// with the number of calls. Nothing here locks, so calls on one object must not overlap.
class CGridletExport final : public IGridletExport {
 public:
  // Null when memory is short. `object` may be null: every export then
  // gives null.
  static CGridletExport* Create(IDataBoundObject* object) noexcept;

  // The numbers in these names count the interface's methods from 0 in the order they stand here:
  // ExportD takes place 15, ExportC 25, ExportA 26, ExportB 28 and Release 46. A reserved method
  // answers null, just as a failed export does.
  const char16_t* Reserved0() noexcept override { return nullptr; }
  const char16_t* Reserved1() noexcept override { return nullptr; }
  const char16_t* Reserved2() noexcept override { return nullptr; }
  const char16_t* Reserved3() noexcept override { return nullptr; }
  const char16_t* Reserved4() noexcept override { return nullptr; }
  const char16_t* Reserved5() noexcept override { return nullptr; }
  const char16_t* Reserved6() noexcept override { return nullptr; }
  const char16_t* Reserved7() noexcept override { return nullptr; }
  const char16_t* Reserved8() noexcept override { return nullptr; }
  const char16_t* Reserved9() noexcept override { return nullptr; }
  const char16_t* Reserved10() noexcept override { return nullptr; }
  const char16_t* Reserved11() noexcept override { return nullptr; }
  const char16_t* Reserved12() noexcept override { return nullptr; }
  const char16_t* Reserved13() noexcept override { return nullptr; }
  const char16_t* Reserved14() noexcept override { return nullptr; }
  // The full form that the other exports call. Null doesn't tell which cause it had: no object, a
  // refused selection, a failed write or an exception.
  const char16_t* ExportD(int32_t firstRow, int32_t lastRow, int32_t options, int32_t firstColumn,
                          int32_t lastColumn, int32_t rowState) noexcept override;
  const char16_t* Reserved16() noexcept override { return nullptr; }
  const char16_t* Reserved17() noexcept override { return nullptr; }
  const char16_t* Reserved18() noexcept override { return nullptr; }
  const char16_t* Reserved19() noexcept override { return nullptr; }
  const char16_t* Reserved20() noexcept override { return nullptr; }
  const char16_t* Reserved21() noexcept override { return nullptr; }
  const char16_t* Reserved22() noexcept override { return nullptr; }
  const char16_t* Reserved23() noexcept override { return nullptr; }
  const char16_t* Reserved24() noexcept override { return nullptr; }
  // Takes options but no column range or row state: columns run from 0 to kExportToEnd, and the
  // state is kExportAllRows.
  const char16_t* ExportC(int32_t firstRow, int32_t lastRow, int32_t options) noexcept override;
  // Adds the column range to ExportC's arguments; the row state stays kExportAllRows.
  const char16_t* ExportA(int32_t firstRow, int32_t lastRow, int32_t options, int32_t firstColumn,
                          int32_t lastColumn) noexcept override;
  const char16_t* Reserved27() noexcept override { return nullptr; }
  // Rows only: options are 0 and the rest is as in ExportC.
  const char16_t* ExportB(int32_t firstRow, int32_t lastRow) noexcept override;
  const char16_t* Reserved29() noexcept override { return nullptr; }
  const char16_t* Reserved30() noexcept override { return nullptr; }
  const char16_t* Reserved31() noexcept override { return nullptr; }
  const char16_t* Reserved32() noexcept override { return nullptr; }
  const char16_t* Reserved33() noexcept override { return nullptr; }
  const char16_t* Reserved34() noexcept override { return nullptr; }
  const char16_t* Reserved35() noexcept override { return nullptr; }
  const char16_t* Reserved36() noexcept override { return nullptr; }
  const char16_t* Reserved37() noexcept override { return nullptr; }
  const char16_t* Reserved38() noexcept override { return nullptr; }
  const char16_t* Reserved39() noexcept override { return nullptr; }
  const char16_t* Reserved40() noexcept override { return nullptr; }
  const char16_t* Reserved41() noexcept override { return nullptr; }
  const char16_t* Reserved42() noexcept override { return nullptr; }
  const char16_t* Reserved43() noexcept override { return nullptr; }
  const char16_t* Reserved44() noexcept override { return nullptr; }
  const char16_t* Reserved45() noexcept override { return nullptr; }
  // Deletes the object, so it must be the last call and made once. A caller that needs a text for
  // longer copies it first.
  void Release() noexcept override;

 private:
  explicit CGridletExport(IDataBoundObject* object) noexcept : object_(object) {}
  // Being private, it also keeps the object off the stack and out of a plain `delete` elsewhere.
  ~CGridletExport() = default;  // only through Release
  CGridletExport(const CGridletExport&) = delete;
  CGridletExport& operator=(const CGridletExport&) = delete;

  // Borrowed: Release doesn't free it, and it must stay alive for as long as exports are called.
  IDataBoundObject* const object_;
  // Every text handed out; a deque never moves its elements, so earlier
  // texts stay where they are.
  std::deque<std::u16string> texts_;
};

}  // namespace RESTClient
