// What the tests of the data-bound object component share: the real
// component loaded from its built file, its interfaces for a DataTable,
// and a dump of a table that shows every name, type, state, kind and text,
// so that "unchanged" can be checked exactly.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "datatable/DataTable.h"
#include "module/components/IGridletInterface.h"
#include "restclient/GridletExportValues.h"
#include "restclient/GridletStatus.h"

namespace RESTClient::test {

// Names parameterised tests after the `name` member of their case.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
  return param.param.name;
}

// The factory of the built tqgridlet190 library (dlopen once per process).
CreateGridletInterfaceFunction GridletFactory();

struct ReleaseInterface {
  template <typename Interface>
  void operator()(Interface* interface) const {
    interface->Release();
  }
};
using ImportInterface = std::unique_ptr<IGridletImport, ReleaseInterface>;
using ExportInterface = std::unique_ptr<IGridletExport, ReleaseInterface>;

ImportInterface MakeImport(IDataBoundObject* object);
ExportInterface MakeExport(IDataBoundObject* object);

// Import / Import2 of `body` through a new import interface.
int32_t Import(IDataBoundObject& object, std::string_view body);
int32_t Import2(IDataBoundObject& object, std::string_view body);

// UTF-8 to UTF-16 (valid input only) and back; "<null>" for a null text.
std::u16string Utf16(std::string_view utf8);
std::string Utf8(std::u16string_view text);
std::string Utf8(const char16_t* text);

// One line of column names and types ("id:number name:string"), then one
// line per row: its state and its cells, strings quoted with \uXXXX for
// control characters, json cells as "json <text>".
std::string Dump(const DataTable& table);

// The whole table's export (ExportB(0, -1)) in UTF-8.
std::string ExportAll(IDataBoundObject& object);

// A JSON array of `rows` copies of `row`, made by doubling copies so that
// hundreds of MiB take a moment in a build without optimisation too.
std::string RepeatedRows(std::string_view row, size_t rows);

// A table with typed columns, all three row states and a null cell, to
// import into: failures must leave it exactly as it is.
void FillSample(DataTable& table);

}  // namespace RESTClient::test
