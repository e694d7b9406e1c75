/*
 * Keeps items in a map ordered by id, behind one mutex that the methods hold throughout, so that a
 * lookup and the change after it are one step; results are copies, usable after the lock is gone.
 */
#include "ItemStore.h"

#include <algorithm>

namespace RESTClient::sampleserver {

ItemStore::ItemStore(const std::vector<Item>& items) {
  for (const Item& item : items) {
    items_[item.id] = item;
    // Ids 1, 5 and 3 leave nextId_ at 6, whatever their order.
    nextId_ = std::max(nextId_, item.id + 1);
  }
}

std::vector<Item> ItemStore::all() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<Item> items;
  items.reserve(items_.size());
  for (const auto& entry : items_) items.push_back(entry.second);
  return items;
}

std::optional<Item> ItemStore::find(int64_t id) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = items_.find(id);
  if (found == items_.end()) return std::nullopt;
  return found->second;
}

Item ItemStore::add(Item item) {
  std::lock_guard<std::mutex> lock(mutex_);
  item.id = nextId_++;
  items_[item.id] = item;
  return item;
}

std::optional<Item> ItemStore::replace(int64_t id, Item item) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = items_.find(id);
  if (found == items_.end()) return std::nullopt;
  // The id asked for wins over the one the item brought.
  item.id = id;
  found->second = item;
  return item;
}

bool ItemStore::remove(int64_t id) {
  std::lock_guard<std::mutex> lock(mutex_);
  return items_.erase(id) == 1;
}

}  // namespace RESTClient::sampleserver
