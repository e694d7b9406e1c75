/*
 * Refuses every reservation, so bytes_ stays null, Held() stays false and OutputBuffer keeps
 * growing its heap block instead.
 */
#include "ReservedBlock.h"

namespace RESTClient::compression {

bool ReservedBlock::Reserve(size_t) noexcept {
  return false;
}

bool ReservedBlock::Commit(size_t) noexcept {
  return false;
}

void ReservedBlock::Release() noexcept {
  bytes_ = nullptr;
  reserved_ = 0;
  committed_ = 0;
}

}  // namespace RESTClient::compression
