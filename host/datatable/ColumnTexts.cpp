#include "ColumnTexts.h"

#include <cstdint>
#include <new>

namespace RESTClient {

void ColumnTexts::AddBlock(size_t units) {
  if (units > SIZE_MAX - kBlockUnits) throw std::bad_alloc();
  const size_t slots = (units + kBlockUnits - 1) >> kBlockShift;
  Block block{memory::GrowingArray<char16_t>(), slots_.size(), slots};
  block.units.reserve(slots << kBlockShift);
  const size_t slotsBefore = slots_.size();
  try {
    for (size_t slot = 0; slot < slots; ++slot) {
      slots_.push_back(Slot{blocks_.size(), slot << kBlockShift});
    }
    blocks_.push_back(std::move(block));
  } catch (...) {
    slots_.resize(slotsBefore);
    throw;
  }
}

size_t ColumnTexts::Append(std::u16string_view text) {
  if (text.size() >= SIZE_MAX - kBlockUnits) throw std::bad_alloc();
  const size_t units = text.size() + 1;  // with the NUL
  if (blocks_.empty()) {
    if (units > kBlockUnits) {
      AddBlock(units);
    } else {
      // The first block: it grows from small, up to one slot.
      slots_.reserve(1);
      blocks_.push_back(Block{memory::GrowingArray<char16_t>(), 0, 1});
      slots_.push_back(Slot{0, 0});
    }
  } else if (blocks_.back().units.size() + units > (blocks_.back().slots << kBlockShift)) {
    // Older blocks stay where they are, and `text` with them.
    AddBlock(units);
  }
  Block& last = blocks_.back();
  const size_t place = (last.firstSlot << kBlockShift) + last.units.size();
  // Within the block's room: only the first block can still grow, which
  // the array does with `text` found again if it lies there.
  last.units.append_terminated(text.data(), text.size(), u'\0');
  units_ += units;
  return place;
}

void ColumnTexts::Truncate(const End& end) noexcept {
  blocks_.resize(end.blocks);
  units_ = 0;
  if (blocks_.empty()) {
    slots_.clear();
    return;
  }
  Block& last = blocks_.back();
  last.units.truncate(end.lastBlockUnits);
  slots_.resize(last.firstSlot + last.slots);
  for (const Block& block : blocks_) units_ += block.units.size();
}

}  // namespace RESTClient
