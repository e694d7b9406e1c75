/*
 * Connects the tests to the built component and gives them a printable form of a table. MakeImport
 * and MakeExport fetch the cached factory, ask it for one mode and return an owner that ends in
 * Release. Import and Import2 share one path that makes an interface, passes the body as bytes and
 * lets the interface go; ExportAll does the same for the text of a whole object. Dump reads a
 * DataTable directly, without the component, so tests can compare its strings before and after a
 * call. FillSample needs a working import, then checks its own result with Dump.
 */
#include "GridletFixture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "support/LibraryEntry.h"
#include "support/WideText.h"

namespace RESTClient::test {

// The static is set on the first call, and its result is kept for the process, a null one too;
// callers therefore check for null each time.
CreateGridletInterfaceFunction GridletFactory() {
  static const CreateGridletInterfaceFunction factory =
      LoadLibraryEntry<CreateGridletInterfaceFunction>(TQGRIDLET_PATH, "CreateGridletInterface");
  return factory;
}

ImportInterface MakeImport(IDataBoundObject* object) {
  CreateGridletInterfaceFunction factory = GridletFactory();
  if (factory == nullptr) return nullptr;
  // The cast is unchecked, so the interface type and the mode passed to the factory must be
  // changed together.
  return ImportInterface(static_cast<IGridletImport*>(factory(object, kGridletModeImport)));
}

ExportInterface MakeExport(IDataBoundObject* object) {
  CreateGridletInterfaceFunction factory = GridletFactory();
  if (factory == nullptr) return nullptr;
  return ExportInterface(static_cast<IGridletExport*>(factory(object, kGridletModeExport)));
}

namespace {

int32_t ImportWith(IDataBoundObject& object, std::string_view body, bool append) {
  ImportInterface import = MakeImport(&object);
  if (import == nullptr) {
    // ASSERT_ macros cannot be used in a function that returns a value, so the failure is recorded
    // and a status returned.
    ADD_FAILURE() << "no import interface";
    return kGridletFailed;
  }
  const auto* bytes = reinterpret_cast<const uint8_t*>(body.data());
  const auto length = static_cast<uint32_t>(body.size());
  return append ? import->Import2(bytes, length) : import->Import(bytes, length);
}

// Control characters as \u00XX, and with `quoted` the quote and the
// backslash too, so that a dump is one line per row and cuts nothing.
std::string Shown(std::u16string_view text, bool quoted) {
  std::string out = quoted ? "\"" : "";
  for (char byte : Utf8(text)) {
    // Plain char may be signed: a UTF-8 byte such as 0xC3 would then be negative, pass the test
    // for below 0x20 and be escaped by mistake.
    const auto unit = static_cast<unsigned char>(byte);
    if (unit < 0x20 || (quoted && (byte == '"' || byte == '\\'))) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", unit);
      out += escape;
    } else {
      out += byte;
    }
  }
  return quoted ? out + "\"" : out;
}

// The type code is the index, so the names must stay in the numeric order of the codes, with
// kColumnMixed last.
const char* TypeName(int32_t type) {
  static const char* const kNames[] = {"untyped", "string", "number", "boolean", "json", "mixed"};
  return type >= 0 && type <= kColumnMixed ? kNames[type] : "?";
}

const char* StateName(int32_t state) {
  static const char* const kNames[] = {"unchanged", "modified", "added"};
  return state >= 0 && state <= kRowAdded ? kNames[state] : "?";
}

}  // namespace

int32_t Import(IDataBoundObject& object, std::string_view body) {
  return ImportWith(object, body, false);
}

int32_t Import2(IDataBoundObject& object, std::string_view body) {
  return ImportWith(object, body, true);
}

std::u16string Utf16(std::string_view utf8) {
  std::u16string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The mask drops the length bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. For C3 A9, 0xC3 leaves 3, and 3 << 6 with 0x29 gives U+00E9.
    uint32_t point = length == 1 ? lead : lead & (0x7Fu >> length);
    for (size_t k = 1; k < length && i + k < utf8.size(); ++k) {
      point = (point << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    // Points above the 16-bit range become a surrogate pair: U+1F600 less 0x10000 is 0xF600, which
    // gives D83D and DE00.
    if (point >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(point);
    }
    i += length;
  }
  return out;
}

std::string Utf8(std::u16string_view text) {
  return ToUtf8(text);
}

std::string Utf8(const char16_t* text) {
  return text == nullptr ? "<null>" : ToUtf8(text);
}

std::string Dump(const DataTable& table) {
  std::string out;
  for (int32_t column = 0; column < table.ColumnCount(); ++column) {
    if (column > 0) out += ' ';
    out += Shown(table.ColumnName(column).value_or(u"?"), false) + ':' +
           TypeName(table.ColumnType(column));
  }
  out += '\n';
  for (int32_t row = 0; row < table.RowCount(); ++row) {
    out += StateName(table.RowState(row));
    out += ':';
    for (int32_t column = 0; column < table.ColumnCount(); ++column) {
      out += column == 0 ? " " : " | ";
      const std::optional<DataTable::Cell> cell = table.CellAt(row, column);
      // Kept apart from "null", so a cell the table fails to return cannot pass for an empty one.
      if (!cell) {
        out += "<missing>";
        continue;
      }
      switch (cell->kind) {
        case kCellNull:
          out += "null";
          break;
        case kCellString:
          out += Shown(cell->text, true);
          break;
        case kCellJson:
          out += "json " + Utf8(cell->text);
          break;
        default:
          out += Utf8(cell->text);
      }
    }
    out += '\n';
  }
  return out;
}

std::string ExportAll(IDataBoundObject& object) {
  ExportInterface exporter = MakeExport(&object);
  if (exporter == nullptr) return "<no export interface>";
  return Utf8(exporter->ExportB(0, kExportToEnd));
}

std::string RepeatedRows(std::string_view row, size_t rows) {
  // With no rows the buffer below would have one byte and no room for the first copy of the row.
  if (rows == 0) return "[]";
  const size_t unit = row.size() + 1;  // the row and its comma
  std::string body(1 + rows * unit, '\0');
  body[0] = '[';
  std::memcpy(&body[1], row.data(), row.size());
  body[unit] = ',';
  // For "{}" three times, unit is 3 and the body 10 bytes. filled goes 3, 6, 9: the second step
  // copies only the 3 bytes left. As copied never exceeds filled, source and target do not
  // overlap, which memcpy requires.
  for (size_t filled = unit; filled < rows * unit;) {
    const size_t copied = std::min(filled, rows * unit - filled);
    std::memcpy(&body[1 + filled], &body[1], copied);
    filled += copied;
  }
  body.back() = ']';  // in place of the last comma
  return body;
}

void FillSample(DataTable& table) {
  ASSERT_EQ(Import(table, R"([{"id":1,"name":"Ann","tags":["a"]},{"id":2,"name":null}])"),
            kGridletImported);
  ASSERT_TRUE(table.SetString(1, 1, u"Bob"));
  const int32_t added = table.AddRow();
  ASSERT_EQ(added, 2);
  // Set as text so that the trailing zero of 3.50 shows up in the dump if it is kept.
  ASSERT_TRUE(table.SetNumberText(added, 0, u"3.50"));
  ASSERT_EQ(Dump(table),
            "id:number name:string tags:json\n"
            "unchanged: 1 | \"Ann\" | json [\"a\"]\n"
            "modified: 2 | \"Bob\" | null\n"
            "added: 3.50 | null | null\n");
}

}  // namespace RESTClient::test
