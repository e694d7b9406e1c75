/*
 * Turns the selected rows and columns of a data-bound object into JSON text, appended piece by
 * piece to the caller's string. The member names are escaped once at the start, and each row then
 * joins them with values checked according to their kind. The first failure returns false through
 * all callers and leaves partial text behind. Rows, members and used columns are counted during
 * the writing, because the import's caps are checked against what was written, not against what
 * was selected.
 */
#include "TableJsonWriter.h"

#include <string_view>
#include <vector>

#include "GridletGuard.h"
#include "ImportCaps.h"
#include "JsonStringEscape.h"
#include "JsonTextCheck.h"
#include "restclient/GridletStatus.h"

namespace RESTClient::gridlet {

namespace {

// A state other than modified or added passes only under kExportAllRows. An unknown filter selects
// nothing.
bool RowStateSelected(int32_t state, int32_t filter) {
  switch (filter) {
    case kExportAllRows:
      return true;
    case kExportChangedRows:
      return state == kRowModified || state == kRowAdded;
    case kExportModifiedRows:
      return state == kRowModified;
    case kExportAddedRows:
      return state == kRowAdded;
    default:
      return false;
  }
}

class Writer {
 public:
  Writer(IDataBoundObject& table, const TableSelection& selection, std::u16string& out)
      : table_(table),
        selection_(selection),
        out_(out),
        pretty_((selection.options & kExportPretty) != 0),
        omitNulls_((selection.options & kExportOmitNulls) != 0),
        singleObject_((selection.options & kExportSingleObject) != 0) {}

  bool Write() {
    out_.clear();
    if (!PrepareMemberNames()) return false;
    if (singleObject_) {
      // FindSingleRow relies on this -1 as its mark for "none found yet".
      int32_t row = -1;
      if (!FindSingleRow(row)) return false;
      return WriteRow(row, 0) && WithinImportCaps();
    }
    out_.push_back(u'[');
    for (int32_t row = selection_.firstRow; row < selection_.endRow; ++row) {
      bool selected = false;
      if (!IsSelected(row, selected)) return false;
      if (!selected) continue;
      // WriteRow raises the count, so it is still 0 at the first selected row, however many were
      // skipped before it. If only rows 1 and 2 of 0 to 2 are selected, the comma comes before row
      // 2 alone.
      if (rowsWritten_ > 0) out_.push_back(u',');
      NewLine(1);
      if (!WriteRow(row, 1)) return false;
    }
    // Without a row the text stays "[]", even when pretty.
    if (rowsWritten_ > 0) NewLine(0);
    out_.push_back(u']');
    return WithinImportCaps();
  }

 private:
  // `"name":` of every selected column, escaped once for all rows.
  bool PrepareMemberNames() {
    // The selection must have endColumn no smaller than firstColumn, as SelectForExport ensures; a
    // negative difference would become a huge size here.
    names_.reserve(static_cast<size_t>(selection_.endColumn - selection_.firstColumn));
    for (int32_t column = selection_.firstColumn; column < selection_.endColumn; ++column) {
      const char16_t* name = nullptr;
      int32_t length = 0;
      // A null pointer is accepted only with length 0, and a negative length has to be caught
      // before the cast to size_t.
      if (table_.GetColumnName(column, &name, &length) != 1 || length < 0 ||
          (name == nullptr && length > 0)) {
        return false;
      }
      std::u16string member;
      if (!AppendJsonString(member, std::u16string_view(name, static_cast<size_t>(length)))) {
        return false;
      }
      member.push_back(u':');
      if (pretty_) member.push_back(u' ');
      names_.push_back(std::move(member));
    }
    columnWritten_.assign(names_.size(), false);
    return true;
  }

  // The return value tells whether the state could be read; the answer itself is in `selected`.
  // Under kExportAllRows the object is not asked for the state at all.
  bool IsSelected(int32_t row, bool& selected) {
    if (selection_.rowState == kExportAllRows) {
      selected = true;
      return true;
    }
    const int32_t state = table_.GetRowState(row);
    if (state < 0) return false;
    selected = RowStateSelected(state, selection_.rowState);
    return true;
  }

  // The scan goes on after a match, since only the rest of the range can show that there is no
  // second one.
  bool FindSingleRow(int32_t& found) {
    for (int32_t row = selection_.firstRow; row < selection_.endRow; ++row) {
      bool selected = false;
      if (!IsSelected(row, selected)) return false;
      if (!selected) continue;
      if (found >= 0) return false;  // a second row
      found = row;
    }
    return found >= 0;
  }

  bool WriteRow(int32_t row, int32_t level) {
    out_.push_back(u'{');
    bool anyMember = false;
    for (int32_t column = selection_.firstColumn; column < selection_.endColumn; ++column) {
      const char16_t* text = nullptr;
      int32_t length = 0;
      const int32_t kind = table_.GetCell(row, column, &text, &length);
      if (kind < 0 || length < 0 || (text == nullptr && length > 0)) return false;
      // Skipped before comma and name are written, which is why anyMember and not the column
      // number decides on the comma. With columns a, b, c holding null, 5, null, the row becomes
      // {"b":5} and counts one member.
      if (kind == kCellNull && omitNulls_) continue;
      if (anyMember) out_.push_back(u',');
      NewLine(level + 1);
      // names_ starts at the first selected column: with firstColumn 2, column 3 has index 1.
      const auto selected = static_cast<size_t>(column - selection_.firstColumn);
      out_ += names_[selected];
      if (!WriteValue(kind, std::u16string_view(text, static_cast<size_t>(length)))) return false;
      columnWritten_[selected] = true;
      ++membersWritten_;
      anyMember = true;
    }
    if (anyMember) NewLine(level);
    out_.push_back(u'}');
    ++rowsWritten_;
    return true;
  }

  // A cell's value, when its text is one that an import reads back.
  bool WriteValue(int32_t kind, std::u16string_view value) {
    switch (kind) {
      case kCellNull:
        out_ += u"null";
        return true;
      case kCellString:
        return AppendJsonString(out_, value);
      case kCellNumber:
        // Numbers, booleans and json cells go out unquoted, so a text that fails its check would
        // spoil the JSON around it.
        if (!IsJsonNumber(value)) return false;
        break;
      case kCellBoolean:
        if (value != u"true" && value != u"false") return false;
        break;
      case kCellJson:
        if (!IsJsonContainer(value, kGridletMaxCellDepth)) return false;
        break;
      default:
        return false;
    }
    out_ += value;
    return true;
  }

  // The table that an import makes of the text: the rows written, the
  // columns that have a member in them.
  bool WithinImportCaps() const {
    int64_t columns = 0;
    // A column whose cells were all omitted as null does not count, as the text holds no trace of
    // it.
    for (const bool written : columnWritten_) columns += written ? 1 : 0;
    return TableWithinCaps(rowsWritten_, columns, membersWritten_);
  }

  void NewLine(int32_t level) {
    if (!pretty_) return;
    out_.push_back(u'\n');
    out_.append(static_cast<size_t>(level) * 2, u' ');
  }

  IDataBoundObject& table_;
  const TableSelection& selection_;
  std::u16string& out_;
  const bool pretty_;
  const bool omitNulls_;
  const bool singleObject_;
  std::vector<std::u16string> names_;
  std::vector<bool> columnWritten_;  // of each selected column
  int64_t rowsWritten_ = 0;
  int64_t membersWritten_ = 0;
};

}  // namespace

bool WriteTableJson(IDataBoundObject& table, const TableSelection& selection,
                    std::u16string& out) noexcept {
  return GuardedOr(false, [&] { return Writer(table, selection, out).Write(); });
}

}  // namespace RESTClient::gridlet
