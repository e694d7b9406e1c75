// The import's two JSON readers against each other: the build's library
// (simdjson, read in pieces) and the component's own reader must make the
// same staged table of every body (columns, rows, cells with their kinds
// and texts) or give the same failure status.
//
// The first byte chooses the size of the library's pieces (from one byte,
// so that every boundary between elements is a boundary between pieces, to
// the default); the second how the rest is placed: as the body, as rows of
// a top array around it, nested a few hundred levels deep in a row (so that
// the depth limits are reached from small inputs), or as a value, a key or
// a string's text in rows (so that most inputs make JSON that the library
// reads itself, its tokens from the fuzzer).
#include <cstdint>
#include <string>

#include "gridlet/StagedTable.h"
#include "gridlet/TableParser.h"
#include "support/FuzzCheck.h"
#include "support/FuzzInput.h"

namespace {

using namespace RESTClient::gridlet;
using RESTClient::fuzz::FuzzInput;

size_t PieceBytes(FuzzInput& input) {
  const uint32_t choice = input.choose(8);
  if (choice == 7) return kJsonLibraryPieceBytes;
  return size_t{1} << (choice * 2);  // 1 to 4096 bytes
}

std::string Body(FuzzInput& input) {
  const uint32_t placement = input.choose(9);
  const size_t levels = size_t{input.choose(256)} * 3;
  const std::string payload(input.rest());
  switch (placement) {
    case 1:
      return "[{\"id\":1}," + payload + ",{\"id\":2}]";
    case 2:
      return "[" + payload + "]";
    case 3:
      return "[{\"a\":" + std::string(levels, '[') + payload + std::string(levels, ']') + "}]";
    case 4:
      return "[{\"a\":1},{\"v\":" + payload + "},{\"v\":" + payload + ",\"w\":[" + payload + "]}]";
    case 5:
      return "[{\"" + payload + "\":1,\"b\":2},{\"b\":3,\"" + payload + "\":4}]";
    case 6:
      return "[{\"s\":\"" + payload + "\"},{\"s\":[\"" + payload + "\"]}]";
    default:
      return payload;  // most inputs
  }
}

void CheckSameTable(const StagedTable& library, const StagedTable& own) {
  FUZZ_CHECK(library.ColumnCount() == own.ColumnCount());
  for (size_t column = 0; column < own.ColumnCount(); ++column) {
    FUZZ_CHECK(library.ColumnName(column) == own.ColumnName(column));
  }
  FUZZ_CHECK(library.RowCount() == own.RowCount());
  FUZZ_CHECK(library.ValueCount() == own.ValueCount());
  for (size_t row = 0; row < own.RowCount(); ++row) {
    FUZZ_CHECK(library.RowEnd(row) == own.RowEnd(row));
  }
  const size_t cells = own.RowCount() == 0 ? 0 : own.RowEnd(own.RowCount() - 1);
  for (size_t cell = 0; cell < cells; ++cell) {
    FUZZ_CHECK(library.CellAt(cell).length == own.CellAt(cell).length);
    FUZZ_CHECK(library.CellAt(cell).column == own.CellAt(cell).column);
    FUZZ_CHECK(library.CellAt(cell).kind == own.CellAt(cell).kind);
    FUZZ_CHECK(library.TextOf(library.CellAt(cell)) == own.TextOf(own.CellAt(cell)));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  FuzzInput input(data, size);
  const size_t pieceBytes = PieceBytes(input);
  const std::string body = Body(input);
  const auto* bytes = reinterpret_cast<const uint8_t*>(body.data());
  const auto length = static_cast<uint32_t>(body.size());

  StagedTable library;
  StagedTable own;
  const int32_t libraryStatus = ParseTable(bytes, length, library, pieceBytes);
  const int32_t ownStatus = ParseTableWithOwnReader(bytes, length, own);
  FUZZ_CHECK(libraryStatus == ownStatus);
  if (ownStatus == 0) CheckSameTable(library, own);
  return 0;
}
