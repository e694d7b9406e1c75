// The items collection, in memory and shared by every request thread. Ids
// are given out in rising order and never used twice.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "Item.h"

namespace RESTClient::sampleserver {

class ItemStore {
 public:
  // The items keep their ids; later ones get ids above the largest.
  explicit ItemStore(const std::vector<Item>& items);

  std::vector<Item> all() const;
  std::optional<Item> find(int64_t id) const;
  // The item as stored, with its new id.
  Item add(Item item);
  // The item as stored, or nothing when no item has that id.
  std::optional<Item> replace(int64_t id, Item item);
  bool remove(int64_t id);

 private:
  mutable std::mutex mutex_;
  std::map<int64_t, Item> items_;
  int64_t nextId_ = 1;
};

}  // namespace RESTClient::sampleserver
