// The items collection over HTTP, at /items and (behind a bearer token) at
// /protected/items:
//   GET    BASE            all items (a JSON array)
//   POST   BASE            a new item from a JSON object -> 201, Location
//   GET    BASE/{id}       one item
//   PUT    BASE/{id}       replaces it -> 200 with the stored item
//   POST   BASE/{id}       the same as PUT: hosts submit a changed row this way
//   DELETE BASE/{id}       -> 204
// A body is a JSON object, or a JSON array holding one object (a table's
// export of one row). GET answers in another charset with ?charset=NAME.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "HttpMessage.h"
#include "ItemStore.h"

namespace RESTClient::sampleserver {

struct ItemTarget {
  std::optional<int64_t> id;  // nothing: the collection
};

// BASE or BASE/{id} with id a positive whole number; nothing otherwise.
std::optional<ItemTarget> ParseItemPath(std::string_view path, std::string_view base);

Response AnswerItems(const Request& request, std::string_view base, const ItemTarget& target,
                     ItemStore& store);

}  // namespace RESTClient::sampleserver
