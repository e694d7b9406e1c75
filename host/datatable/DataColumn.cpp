#include "DataColumn.h"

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
      return {cell.kind, std::u16string_view(texts_.data() + cell.offset, cell.length)};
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
      std::char_traits<char16_t>::move(texts_.data() + cell.offset, text.data(), text.size());
      texts_[cell.offset + text.size()] = u'\0';
      freed = cell.length - text.size();
    } else {
      written.offset = texts_.size();
      // The text may view this buffer (a cell of this column), which
      // growing may move: the array finds it again. Only the growing can
      // throw, before anything is written.
      texts_.append_terminated(text.data(), text.size(), u'\0');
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
  if (texts_.size() < kReclaimThreshold || unusedUnits_ * 2 < texts_.size()) return;
  try {
    memory::GrowingArray<char16_t> packed;
    packed.reserve(texts_.size() - unusedUnits_);
    for (CellRef& cell : cells_) {
      if (!KeepsText(cell.kind)) continue;
      const size_t offset = packed.size();
      packed.append(texts_.data() + cell.offset, cell.length + 1);  // with its NUL
      cell.offset = offset;
    }
    texts_.swap(packed);
    unusedUnits_ = 0;
  } catch (...) {
    // Only the reserve can fail, before any cell has moved.
  }
}

DataColumn::Mark DataColumn::MarkNow() const noexcept {
  return Mark{cells_.size(), texts_.size(), unusedUnits_, type_};
}

void DataColumn::RollBack(const Mark& mark) noexcept {
  cells_.truncate(mark.cells);
  texts_.truncate(mark.textUnits);
  unusedUnits_ = mark.unusedUnits;
  type_ = mark.type;
}

}  // namespace RESTClient
