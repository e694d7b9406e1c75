#include "DataColumn.h"

#include <vector>

#include "restclient/IDataBoundObject.h"

namespace RESTClient {

namespace {

constexpr std::u16string_view kTrue = u"true";
constexpr std::u16string_view kFalse = u"false";

// Reclaiming pays off only for buffers of some size.
constexpr size_t kReclaimThreshold = 1u << 16;

}  // namespace

bool DataColumn::KeepsText(int32_t kind) {
  return kind == kCellString || kind == kCellNumber || kind == kCellJson;
}

DataColumn::CellView DataColumn::Cell(size_t row) const {
  const CellRef& cell = cells_[row];
  switch (cell.kind) {
    case kCellNull:
      return {kCellNull, u""};
    case kCellBoolean:
      return {kCellBoolean, cell.length == kTrue.size() ? kTrue : kFalse};
    default:
      return {cell.kind, std::u16string_view(texts_.At(cell.offset), cell.length)};
  }
}

void DataColumn::AppendNull() {
  cells_.push_back(CellRef{0, 0, kCellNull});
}

void DataColumn::Write(size_t row, int32_t kind, std::u16string_view text) {
  CellRef& cell = cells_[row];
  CellRef written{0, 0, kind};
  size_t freed = 0;
  if (KeepsText(cell.kind)) freed = cell.length + 1;
  if (kind == kCellBoolean) {
    written.length = static_cast<uint32_t>(text.size());  // 4 or 5: which literal
  } else if (KeepsText(kind)) {
    written.length = static_cast<uint32_t>(text.size());
    if (KeepsText(cell.kind) && text.size() <= cell.length) {
      // Fits where the old text was; the text may be a part of it.
      written.offset = cell.offset;
      char16_t* const place = texts_.At(cell.offset);
      std::char_traits<char16_t>::move(place, text.data(), text.size());
      place[text.size()] = u'\0';
      freed = cell.length - text.size();
    } else {
      // The text may view these texts; only this step can throw, and then
      // nothing has changed.
      written.offset = texts_.Append(text);
    }
  }
  cell = written;
  unusedUnits_ += freed;
  if (kind != kCellNull) {
    if (type_ == kColumnUntyped) {
      type_ = kind;
    } else if (type_ != kind) {
      type_ = kColumnMixed;
    }
  }
}

void DataColumn::ReclaimSpace() noexcept {
  if (texts_.Units() < kReclaimThreshold || unusedUnits_ * 2 < texts_.Units()) return;
  try {
    // The texts copied first, the cells pointed at them after: a failure
    // leaves the column as it was.
    ColumnTexts packed;
    std::vector<size_t> places;
    for (size_t row = 0; row < cells_.size(); ++row) {
      const CellRef& cell = cells_[row];
      if (!KeepsText(cell.kind)) continue;
      places.push_back(packed.Append(std::u16string_view(texts_.At(cell.offset), cell.length)));
    }
    size_t next = 0;
    for (size_t row = 0; row < cells_.size(); ++row) {
      CellRef& cell = cells_[row];
      if (KeepsText(cell.kind)) cell.offset = places[next++];
    }
    texts_.swap(packed);
    unusedUnits_ = 0;
  } catch (...) {
    // No memory for the copy: the space stays taken.
  }
}

DataColumn::Mark DataColumn::MarkNow() const noexcept {
  return Mark{cells_.size(), texts_.EndNow(), unusedUnits_, type_};
}

void DataColumn::RollBack(const Mark& mark) noexcept {
  cells_.truncate(mark.cells);
  texts_.Truncate(mark.texts);
  unusedUnits_ = mark.unusedUnits;
  type_ = mark.type;
}

}  // namespace RESTClient
