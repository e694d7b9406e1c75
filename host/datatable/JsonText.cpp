#include "JsonText.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "DataTable.h"
#include "restclient/GridletStatus.h"
#include "text/Utf16Surrogates.h"

namespace RESTClient {

namespace {

constexpr char16_t kHexDigits[] = u"0123456789abcdef";

// `text` as a JSON string with the fewest escapes: the quote, the backslash
// and U+0000..U+001F (\b \f \n \r \t where JSON has them, \u00XX
// otherwise). False when it holds an unpaired surrogate.
bool AppendJsonString(std::u16string& out, std::u16string_view text) {
  out.push_back(u'"');
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (text::IsHighSurrogate(unit) && i + 1 < text.size() && text::IsLowSurrogate(text[i + 1])) {
      out.append(text.substr(i, 2));
      ++i;
      continue;
    }
    if (text::IsSurrogate(unit)) return false;
    switch (unit) {
      case u'"':
        out.append(u"\\\"");
        break;
      case u'\\':
        out.append(u"\\\\");
        break;
      case u'\b':
        out.append(u"\\b");
        break;
      case u'\f':
        out.append(u"\\f");
        break;
      case u'\n':
        out.append(u"\\n");
        break;
      case u'\r':
        out.append(u"\\r");
        break;
      case u'\t':
        out.append(u"\\t");
        break;
      default:
        if (unit < 0x20) {
          out.append(u"\\u00");
          out.push_back(kHexDigits[unit >> 4]);
          out.push_back(kHexDigits[unit & 0xF]);
        } else {
          out.push_back(unit);
        }
    }
  }
  out.push_back(u'"');
  return true;
}

// The caps of an import (GridletStatus.h) for the table this text makes:
// every row holds a member of every column, so the cells are the rows times
// the columns (a row without columns counted as one), and a table of no
// rows has no columns in its text. The cells per value of the body never
// exceed their cap here: each cell is a member of the text.
bool WithinImportCaps(int64_t rows, int64_t columns) {
  if (rows == 0) return true;
  return columns <= kGridletMaxColumns && rows * std::max<int64_t>(columns, 1) <= kGridletMaxCells;
}

bool Write(const DataTable& table, std::u16string& out) {
  out.clear();
  const int32_t rows = table.RowCount();
  const int32_t columns = table.ColumnCount();
  // `"name":` of every column, escaped once for all rows.
  std::vector<std::u16string> members(static_cast<size_t>(columns));
  for (int32_t column = 0; column < columns; ++column) {
    std::u16string& member = members[static_cast<size_t>(column)];
    if (!AppendJsonString(member, *table.ColumnName(column))) return false;
    member.push_back(u':');
  }
  if (!WithinImportCaps(rows, columns)) return false;
  out.push_back(u'[');
  for (int32_t row = 0; row < rows; ++row) {
    if (row > 0) out.push_back(u',');
    out.push_back(u'{');
    for (int32_t column = 0; column < columns; ++column) {
      if (column > 0) out.push_back(u',');
      out += members[static_cast<size_t>(column)];
      const DataTable::Cell cell = *table.CellAt(row, column);
      switch (cell.kind) {
        case kCellNull:
          out += u"null";
          break;
        case kCellString:
          if (!AppendJsonString(out, cell.text)) return false;
          break;
        default:  // a number, a boolean or a json cell: JSON text already
          out += cell.text;
      }
    }
    out.push_back(u'}');
  }
  out.push_back(u']');
  return true;
}

}  // namespace

bool WriteJsonText(const DataTable& table, std::u16string& out) noexcept {
  try {
    return Write(table, out);
  } catch (...) {  // out of memory, or a text beyond the string's limit
    return false;
  }
}

}  // namespace RESTClient
