// Import, export, import again: the data-bound object component's export of
// a table it imported must exist, import again, and give the same table
// (column names and types, every cell's kind and text, byte for byte), and
// the second export must be the first. The first byte chooses the export's
// options: compact, pretty, nulls left out (which may leave the text
// sparse beyond the import's caps: then no text, and only then), or both.
// Also an object of the host's own that hands out arbitrary cell texts:
// whatever its export writes must import.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "datatable/DataTable.h"
#include "gridlet/CGridletExport.h"
#include "gridlet/CGridletImport.h"
#include "gridlet/ImportCaps.h"
#include "restclient/GridletExportValues.h"
#include "restclient/GridletStatus.h"
#include "support/FuzzCheck.h"
#include "support/FuzzInput.h"
#include "support/fakes/ScriptedObject.h"
#include "text/Utf8Encode.h"

namespace {

using namespace RESTClient;
using RESTClient::fuzz::FuzzInput;

// The export is valid UTF-16: an unpaired surrogate fails the check.
std::string Utf8Of(std::u16string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t point = text[i];
    if (point >= 0xD800 && point <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      point = 0x10000 + ((point - 0xD800) << 10) + (text[++i] - 0xDC00u);
    }
    FUZZ_CHECK(point < 0xD800 || point > 0xDFFF);
    text::AppendUtf8(out, point);
  }
  return out;
}

int32_t Import(IDataBoundObject& object, std::string_view body) {
  CGridletImport* import = CGridletImport::Create(&object);
  FUZZ_CHECK(import != nullptr);
  const int32_t status = import->Import(reinterpret_cast<const uint8_t*>(body.data()),
                                        static_cast<uint32_t>(body.size()));
  import->Release();
  return status;
}

// The export of every row and column with `options`; nothing when none.
std::optional<std::u16string> Export(IDataBoundObject& object, int32_t options) {
  CGridletExport* exporter = CGridletExport::Create(&object);
  FUZZ_CHECK(exporter != nullptr);
  const char16_t* text = exporter->ExportC(0, kExportToEnd, options);
  std::optional<std::u16string> copy;
  if (text != nullptr) copy = std::u16string(text);
  exporter->Release();
  return copy;
}

bool SameCells(const DataTable& left, const DataTable& right, bool nullsLeftOut) {
  if (left.RowCount() != right.RowCount()) return false;
  for (int32_t column = 0; column < left.ColumnCount(); ++column) {
    const int32_t other = right.FindColumn(*left.ColumnName(column));
    if (other < 0) {
      // A column with nothing but nulls is not in a text without nulls.
      if (!nullsLeftOut || left.ColumnType(column) != kColumnUntyped) return false;
      continue;
    }
    if (left.ColumnType(column) != right.ColumnType(other)) return false;
    for (int32_t row = 0; row < left.RowCount(); ++row) {
      const DataTable::Cell a = *left.CellAt(row, column);
      const DataTable::Cell b = *right.CellAt(row, other);
      if (a.kind != b.kind || a.text != b.text) return false;
    }
  }
  return true;
}

// What an import would make of the export that leaves nulls out: the rows,
// the columns with a value in them, the values.
bool SparseExportWithinCaps(const DataTable& table) {
  int64_t columns = 0;
  int64_t values = 0;
  for (int32_t column = 0; column < table.ColumnCount(); ++column) {
    int64_t inColumn = 0;
    for (int32_t row = 0; row < table.RowCount(); ++row) {
      if (table.CellAt(row, column)->kind != kCellNull) ++inColumn;
    }
    columns += inColumn > 0 ? 1 : 0;
    values += inColumn;
  }
  return gridlet::TableWithinCaps(table.RowCount(), columns, values);
}

void RoundTrip(const std::string& body, int32_t options) {
  DataTable first;
  if (Import(first, body) != kGridletImported) return;
  // Every table an import makes has its compact text, which is its GetText.
  const std::optional<std::u16string> compact = Export(first, 0);
  FUZZ_CHECK(compact.has_value());
  FUZZ_CHECK(first.JsonText() == std::u16string_view(*compact));

  const std::optional<std::u16string> text = Export(first, options);
  const bool nullsLeftOut = (options & kExportOmitNulls) != 0;
  if (!text) {
    FUZZ_CHECK(nullsLeftOut && !SparseExportWithinCaps(first));
    return;
  }
  DataTable second;
  FUZZ_CHECK(Import(second, Utf8Of(*text)) == kGridletImported);
  if (second.RowCount() > 0 || !nullsLeftOut) {
    FUZZ_CHECK(SameCells(first, second, nullsLeftOut));
  }
  if (first.RowCount() > 0 && !nullsLeftOut) {
    FUZZ_CHECK(second.ColumnCount() == first.ColumnCount());
  }
  const std::optional<std::u16string> again = Export(second, options);
  FUZZ_CHECK(again.has_value());
  if (first.RowCount() > 0 && !nullsLeftOut) FUZZ_CHECK(*again == *text);
}

// A host's object of one row whose cells are arbitrary kinds and texts.
test::ScriptedObject ArbitraryCells(FuzzInput& input) {
  std::vector<std::u16string> names;
  std::vector<test::ScriptedObject::Cell> cells;
  const uint32_t columns = input.choose(4) + 1;
  for (uint32_t column = 0; column < columns; ++column) {
    const std::string_view name = input.piece();
    names.emplace_back(name.begin(), name.end());
    const auto kind = static_cast<int32_t>(input.choose(6));
    const std::string_view text = input.piece();
    // Two bytes a unit, any unit: surrogates and all.
    std::u16string units;
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
      units.push_back(static_cast<char16_t>(static_cast<uint8_t>(text[i]) |
                                            static_cast<uint8_t>(text[i + 1]) << 8));
    }
    if (text.size() % 2 == 1) units.push_back(static_cast<char16_t>(text.back()));
    cells.push_back({kind, std::move(units)});
  }
  return test::ScriptedObject(std::move(names), {std::move(cells)});
}

void ArbitraryExport(FuzzInput& input, int32_t options) {
  test::ScriptedObject object = ArbitraryCells(input);
  const std::optional<std::u16string> text = Export(object, options);
  if (!text) return;
  DataTable table;
  FUZZ_CHECK(Import(table, Utf8Of(*text)) == kGridletImported);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const uint32_t choice = input.choose(8);
  constexpr int32_t kOptions[] = {0, kExportPretty, kExportOmitNulls,
                                  kExportPretty | kExportOmitNulls};
  const int32_t options = kOptions[choice % 4];
  if (choice < 6) {
    RoundTrip(std::string(input.rest()), options);
  } else {
    ArbitraryExport(input, options);
  }
  return 0;
}
