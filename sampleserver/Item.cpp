/*
 * Converts an item to JSON and back, with the checks on incoming data made in ReadItem. It tests
 * one member after another and stops at the first that fails, so `error` holds one message and is
 * untouched on success. The item is built in a local and handed over only when complete.
 */
#include "Item.h"

#include <cmath>

namespace RESTClient::sampleserver {

Json ItemJson(const Item& item) {
  return Json{{"id", item.id},
              {"name", item.name},
              {"price", item.price},
              {"in_stock", item.inStock},
              {"tags", item.tags}};
}

std::optional<Item> ReadItem(const Json& object, std::string& error) {
  if (!object.is_object()) {
    error = "an item is a JSON object";
    return std::nullopt;
  }
  Item item;
  const auto name = object.find("name");
  if (name == object.end() || !name->is_string()) {
    error = "\"name\" must be a string";
    return std::nullopt;
  }
  item.name = name->get<std::string>();
  const auto price = object.find("price");
  // A whole number passes too: 3 is stored as 3.0.
  if (price == object.end() || !price->is_number() || !std::isfinite(price->get<double>())) {
    error = "\"price\" must be a number";
    return std::nullopt;
  }
  item.price = price->get<double>();
  // An absent member keeps the default of false; a null one counts as present and is refused.
  if (const auto inStock = object.find("in_stock"); inStock != object.end()) {
    if (!inStock->is_boolean()) {
      error = "\"in_stock\" must be true or false";
      return std::nullopt;
    }
    item.inStock = inStock->get<bool>();
  }
  if (const auto tags = object.find("tags"); tags != object.end()) {
    if (!tags->is_array()) {
      error = "\"tags\" must be an array of strings";
      return std::nullopt;
    }
    for (const Json& tag : *tags) {
      if (!tag.is_string()) {
        error = "\"tags\" must be an array of strings";
        return std::nullopt;
      }
      item.tags.push_back(tag.get<std::string>());
    }
  }
  return item;
}

}  // namespace RESTClient::sampleserver
