// An item of the sample collection and its JSON form:
//   {"id": 1, "name": "Café crème", "price": 3.2, "in_stock": true, "tags": ["drink"]}
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace RESTClient::sampleserver {

using Json = nlohmann::ordered_json;

struct Item {
  int64_t id = 0;
  std::string name;
  double price = 0;
  bool inStock = false;
  std::vector<std::string> tags;

  bool operator==(const Item&) const = default;
};

Json ItemJson(const Item& item);

// An item read from a request body's JSON object: "name" (string) and
// "price" (finite number) must be there, "in_stock" (boolean, default
// false) and "tags" (array of strings, default none) may be; other members
// are left out. "id" is not read here. Nothing, with `error` set to what is
// wrong, for anything else.
std::optional<Item> ReadItem(const Json& object, std::string& error);

}  // namespace RESTClient::sampleserver
