#include "StagedTableLoader.h"

#include <new>
#include <string>
#include <vector>

#include "GridletStatus.h"
#include "Utf8ToUtf16.h"

namespace RESTClient::gridlet {

namespace {

constexpr size_t kMaxTextUnits = 0x7FFFFFFF;

class Loader {
 public:
  Loader(const StagedTable& table, IDataBoundObject& object, int32_t mode)
      : table_(table), object_(object), mode_(mode) {}

  // 0, or the status of the failure.
  int32_t Run() {
    if (int32_t status = MapColumns(); status != 0) return status;
    return WriteRows();
  }

 private:
  int32_t MapColumns() {
    columns_.resize(table_.ColumnCount());
    for (size_t column = 0; column < table_.ColumnCount(); ++column) {
      const std::u16string_view name = ConvertUtf8ToUtf16(table_.ColumnName(column), scratch_);
      if (name.size() > kMaxTextUnits) return kGridletTooLarge;
      const auto length = static_cast<int32_t>(name.size());
      int32_t index = -1;
      if (mode_ == kLoadAppend) index = object_.FindColumn(name.data(), length);
      if (index < 0) index = object_.AddColumn(name.data(), length, kColumnUntyped);
      if (index < 0) return kGridletObjectRefused;
      columns_[column] = index;
    }
    return 0;
  }

  int32_t WriteRows() {
    const std::string_view texts = table_.AllTexts();
    size_t textOffset = 0;
    for (size_t row = 0; row < table_.RowCount(); ++row) {
      const int32_t target = object_.AddRow();
      if (target < 0) return kGridletObjectRefused;
      for (size_t index = table_.RowBegin(row); index < table_.RowEnd(row); ++index) {
        const StagedTable::Cell& cell = table_.CellAt(index);
        const std::u16string_view text =
            ConvertUtf8ToUtf16(texts.substr(textOffset, cell.length), scratch_);
        textOffset += cell.length;
        if (text.size() > kMaxTextUnits) return kGridletTooLarge;
        if (object_.SetCell(target, columns_[cell.column], cell.kind, text.data(),
                            static_cast<int32_t>(text.size())) != 1) {
          return kGridletObjectRefused;
        }
      }
    }
    return 0;
  }

  const StagedTable& table_;
  IDataBoundObject& object_;
  const int32_t mode_;
  std::vector<int32_t> columns_;  // the object's column of each staged column
  std::u16string scratch_;
};

}  // namespace

int32_t LoadStagedTable(const StagedTable& table, IDataBoundObject& object, int32_t mode) noexcept {
  if (object.BeginLoad(mode) != 1) return kGridletObjectRefused;
  int32_t status;
  try {
    status = Loader(table, object, mode).Run();
  } catch (const std::bad_alloc&) {
    status = kGridletOutOfMemory;
  } catch (...) {
    status = kGridletFailed;
  }
  if (status != 0) {
    object.EndLoad(0);
    return status;
  }
  if (object.EndLoad(1) != 1) {
    object.EndLoad(0);  // in case the object kept the load open
    return kGridletObjectRefused;
  }
  return static_cast<int32_t>(table.RowCount());  // at most StagedTable::kMaxCount
}

}  // namespace RESTClient::gridlet
