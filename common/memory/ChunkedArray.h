// An array of plain values (trivially copyable) in chunks of a fixed
// number of items, for arrays that reach many megabytes and are filled at
// their end: a table's cells. The first chunk grows as a GrowingArray does;
// once it is full every further chunk takes a block of its whole size at
// once, advised for huge pages and never moved. So a large array is
// written into fresh memory once, where a doubling array copies all of it
// into fresh memory at every step (on this kind of machine a first touch
// of memory costs more than the copy). Items stay where they are once
// their chunk is full.
#pragma once

#include <cstddef>
#include <vector>

#include "memory/GrowingArray.h"

namespace RESTClient::memory {

// `kChunkShift`: 2^kChunkShift items per chunk; a chunk of at least
// kLargeBlock bytes gets huge pages.
template <typename T, unsigned kChunkShift>
class ChunkedArray {
 public:
  static constexpr size_t kChunkItems = size_t{1} << kChunkShift;

  size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  T& operator[](size_t index) noexcept {
    return chunks_[index >> kChunkShift][index & (kChunkItems - 1)];
  }
  const T& operator[](size_t index) const noexcept {
    return chunks_[index >> kChunkShift][index & (kChunkItems - 1)];
  }
  T& back() noexcept { return (*this)[size_ - 1]; }

  // Throws std::bad_alloc and then is unchanged.
  void push_back(const T& item) {
    if (chunks_.empty() || chunks_.back().size() == kChunkItems) AddChunk();
    chunks_.back().push_back(item);
    ++size_;
  }
  void pop_back() noexcept { truncate(size_ - 1); }
  // Shrinks to `count` items (never more than there are); the chunks
  // beyond are given back.
  void truncate(size_t count) noexcept {
    if (count >= size_) return;
    const size_t keep = count == 0 ? 0 : ((count - 1) >> kChunkShift) + 1;
    chunks_.resize(keep);
    if (keep > 0) chunks_.back().truncate(count - ((keep - 1) << kChunkShift));
    size_ = count;
  }
  void clear() noexcept { truncate(0); }

 private:
  void AddChunk() {
    GrowingArray<T> chunk;
    // The first chunk grows from small, so that a small array stays small.
    if (!chunks_.empty()) chunk.reserve(kChunkItems);
    chunks_.push_back(std::move(chunk));  // unchanged when it throws
  }

  std::vector<GrowingArray<T>> chunks_;
  size_t size_ = 0;
};

}  // namespace RESTClient::memory
