// DataTable::ToAlignedText: the table for a terminal, in UTF-8.
//
//   id | name  | active  | tags
//   number | string | ... (the column types)
//   ---+-------+---------+-----------
//    1 | Ann   | true    | ["a","b"]
//   (1 row)
//
// The first line holds the names, the second the column types (untyped,
// string, number, boolean, json, mixed), then a rule and one line per row,
// and a count of the rows. Number cells, and the names and types of number
// columns, are aligned to the right, everything else to the left. Null
// cells are blank. Control characters are shown escaped as in JSON (\n,
// \t, \u0000 ...) so that every row keeps to one line; an unpaired
// surrogate shows as U+FFFD. Widths are the columns a terminal gives each
// character (DisplayWidth.h: CJK and most emoji take two, combining marks
// none). Lines carry no trailing spaces.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "DataTable.h"
#include "DisplayWidth.h"
#include "text/Utf8Encode.h"

namespace RESTClient {

namespace {

struct Shown {
  std::string utf8;
  size_t width = 0;  // terminal columns
  bool right = false;
};

void AppendControlEscape(std::string& out, char16_t unit) {
  static constexpr char kHex[] = "0123456789abcdef";
  switch (unit) {
    case u'\n':
      out += "\\n";
      return;
    case u'\r':
      out += "\\r";
      return;
    case u'\t':
      out += "\\t";
      return;
    default:
      out += "\\u00";
      out += kHex[unit >> 4];
      out += kHex[unit & 0xF];
  }
}

Shown Show(std::u16string_view text, bool right) {
  Shown shown;
  shown.right = right;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit < 0x20) {
      const size_t before = shown.utf8.size();
      AppendControlEscape(shown.utf8, unit);
      shown.width += shown.utf8.size() - before;
      continue;
    }
    uint32_t point = unit;
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      point = 0x10000 + ((unit - 0xD800u) << 10) + (text[++i] - 0xDC00u);
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      point = 0xFFFD;
    }
    text::AppendUtf8(shown.utf8, point);
    shown.width += static_cast<size_t>(DisplayWidth(point));
  }
  return shown;
}

std::u16string_view TypeName(int32_t type) {
  switch (type) {
    case kColumnString:
      return u"string";
    case kColumnNumber:
      return u"number";
    case kColumnBoolean:
      return u"boolean";
    case kColumnJson:
      return u"json";
    case kColumnMixed:
      return u"mixed";
    default:
      return u"untyped";
  }
}

void AppendLine(std::string& out, const std::vector<Shown>& cells,
                const std::vector<size_t>& widths) {
  std::string line;
  for (size_t column = 0; column < cells.size(); ++column) {
    if (column > 0) line += " | ";
    const Shown& cell = cells[column];
    const std::string padding(widths[column] - cell.width, ' ');
    line += cell.right ? padding + cell.utf8 : cell.utf8 + padding;
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  out += line;
  out += '\n';
}

}  // namespace

std::string DataTable::ToAlignedText() const noexcept {
  try {
    const size_t columnCount = columns_.size();
    const size_t rowCount = rowStates_.size();
    std::vector<std::vector<Shown>> lines(2 + rowCount, std::vector<Shown>(columnCount));
    std::vector<size_t> widths(columnCount, 0);
    for (size_t column = 0; column < columnCount; ++column) {
      const DataColumn& data = columns_[column];
      const bool numeric = data.Type() == kColumnNumber;
      lines[0][column] = Show(data.Name(), numeric);
      lines[1][column] = Show(TypeName(data.Type()), numeric);
      for (size_t row = 0; row < rowCount; ++row) {
        const DataColumn::CellView cell = data.Cell(row);
        lines[2 + row][column] = Show(cell.text, cell.kind == kCellNumber);
      }
      for (const std::vector<Shown>& line : lines) {
        widths[column] = std::max(widths[column], line[column].width);
      }
    }
    std::string out;
    if (columnCount > 0) {
      AppendLine(out, lines[0], widths);
      AppendLine(out, lines[1], widths);
      for (size_t column = 0; column < columnCount; ++column) {
        if (column > 0) out += "-+-";
        out.append(widths[column], '-');
      }
      out += '\n';
      for (size_t row = 0; row < rowCount; ++row) AppendLine(out, lines[2 + row], widths);
    }
    out += "(" + std::to_string(rowCount) + (rowCount == 1 ? " row)\n" : " rows)\n");
    return out;
  } catch (...) {
    return std::string();  // out of memory
  }
}

}  // namespace RESTClient
