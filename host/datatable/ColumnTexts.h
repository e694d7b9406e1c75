// The texts of a DataColumn's cells, each followed by a NUL unit, in blocks
// that never move once a second one exists. The first block grows from
// small (a small column stays small); after it every block has room for
// 2^21 units (4 MiB, in huge pages: memory/MemoryAdvice.h) or for one text
// that is longer, and a text that does not fit the rest of the last block
// begins the next one. So a large column's texts are written into fresh
// memory once, never copied into a larger block.
//
// A text is found by its place: a number that grows with every text
// appended, whatever block it went to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "memory/GrowingArray.h"

namespace RESTClient {

class ColumnTexts {
 public:
  // Where the texts end, to come back to (Truncate).
  struct End {
    size_t blocks;
    size_t lastBlockUnits;
  };

  char16_t* At(size_t place) noexcept {
    const Slot& slot = slots_[place >> kBlockShift];
    return blocks_[slot.block].units.data() + slot.start + (place & (kBlockUnits - 1));
  }
  const char16_t* At(size_t place) const noexcept {
    const Slot& slot = slots_[place >> kBlockShift];
    return blocks_[slot.block].units.data() + slot.start + (place & (kBlockUnits - 1));
  }

  // Appends `text` and a NUL unit; the text's place. `text` may view these
  // texts. Throws std::bad_alloc and then is unchanged.
  size_t Append(std::u16string_view text);

  // The units held, NUL units and texts no cell uses any more included.
  size_t Units() const noexcept { return units_; }

  End EndNow() const noexcept {
    return End{blocks_.size(), blocks_.empty() ? 0 : blocks_.back().units.size()};
  }
  // Back to an end taken earlier.
  void Truncate(const End& end) noexcept;

  void swap(ColumnTexts& other) noexcept {
    blocks_.swap(other.blocks_);
    slots_.swap(other.slots_);
    std::swap(units_, other.units_);
  }

 private:
  static constexpr unsigned kBlockShift = 21;
  static constexpr size_t kBlockUnits = size_t{1} << kBlockShift;

  // Each kBlockUnits of places: the block they lie in and where in it.
  struct Slot {
    size_t block;
    size_t start;
  };

  struct Block {
    memory::GrowingArray<char16_t> units;
    size_t firstSlot;
    size_t slots;  // kBlockUnits each; 1 for the first block while it grows
  };

  // A block after the last, with room for `units`.
  void AddBlock(size_t units);

  std::vector<Block> blocks_;
  std::vector<Slot> slots_;
  size_t units_ = 0;
};

}  // namespace RESTClient
