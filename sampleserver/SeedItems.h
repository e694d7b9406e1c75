// The items the collection starts with. Their names hold letters of
// several scripts, so that each charset variant of GET /items has
// something to show and something to escape.
#pragma once

#include <vector>

#include "Item.h"

namespace RESTClient::sampleserver {

std::vector<Item> SeedItems();

}  // namespace RESTClient::sampleserver
