/*
 * Answers requests on an item collection and on single items. ParseItemPath turns the path into a
 * target, by which AnswerItems chooses between collection and item; both then go by method and
 * work on the ItemStore. Bodies pass through ItemOfBody, which gives either an item or a finished
 * error response, so nothing is stored from a body that failed. HEAD takes the same way as GET
 * here, and dropping its body is left to the listener.
 */
#include "ItemRoutes.h"

#include <charconv>
#include <string>

#include "Charsets.h"
#include "JsonBody.h"
#include "JsonReply.h"

namespace RESTClient::sampleserver {

namespace {

constexpr std::string_view kCollectionMethods = "GET, HEAD, POST";
constexpr std::string_view kItemMethods = "GET, HEAD, PUT, POST, DELETE";

Response MethodNotAllowed(std::string_view allowed) {
  Response response =
      ErrorResponse(405, "method_not_allowed", "this resource allows " + std::string(allowed));
  response.setHeader("Allow", allowed);
  return response;
}

Response NoSuchItem(int64_t id) {
  return ErrorResponse(404, "not_found", "no item has the id " + std::to_string(id));
}

// 200 with `document`, in the charset that ?charset= asks for.
Response Found(const Request& request, const Json& document) {
  Response response = JsonResponse(200, document);
  const std::optional<std::string_view> asked = request.queryValue("charset");
  if (!asked) return response;
  const ResponseCharset* charset = FindResponseCharset(*asked);
  if (charset == nullptr) return UnsupportedCharset(ResponseCharsetNames());
  // The body is already serialised, so it is encoded anew and the Content-Type replaced along with
  // it, to keep the two in agreement.
  response.body = EncodeJson(*charset, response.body);
  response.setHeader("Content-Type",
                     "application/json; charset=" + std::string(CharsetName(*charset)));
  return response;
}

// The item of a POST or PUT body, or nothing with `failure` set. On an
// item's own route an "id" member, unless null, must be that id.
std::optional<Item> ItemOfBody(const Request& request, std::optional<int64_t> pathId,
                               Response& failure) {
  std::optional<Json> document = ReadJsonBody(request, failure);
  if (!document) return std::nullopt;
  // [{"name": "a"}] is taken as the object inside. The element belongs to the array being
  // overwritten, so it is copied first.
  if (document->is_array() && document->size() == 1) document = Json((*document)[0]);
  if (!document->is_object()) {
    failure = ErrorResponse(400, "invalid_item",
                            "send one item: a JSON object, or an array holding one object");
    return std::nullopt;
  }
  std::string problem;
  std::optional<Item> item = ReadItem(*document, problem);
  if (!item) {
    failure = ErrorResponse(400, "invalid_item", problem);
    return std::nullopt;
  }
  const auto id = document->find("id");
  // Compared as doubles, so for the path id 7 both 7 and 7.0 pass while the string "7" is refused.
  // Without a path id, as on a POST to the collection, the member is ignored.
  if (pathId && id != document->end() && !id->is_null() &&
      !(id->is_number() && id->get<double>() == static_cast<double>(*pathId))) {
    failure = ErrorResponse(400, "invalid_item", "\"id\" differs from the id of the URL");
    return std::nullopt;
  }
  return item;
}

Response AnswerCollection(const Request& request, std::string_view base, ItemStore& store) {
  if (request.method == "GET" || request.method == "HEAD") {
    Json items = Json::array();
    for (const Item& item : store.all()) items.push_back(ItemJson(item));
    return Found(request, items);
  }
  if (request.method != "POST") return MethodNotAllowed(kCollectionMethods);
  Response failure;
  std::optional<Item> item = ItemOfBody(request, std::nullopt, failure);
  if (!item) return failure;
  const Item stored = store.add(std::move(*item));
  Response response = JsonResponse(201, ItemJson(stored));
  // Uses the stored copy, as add() gives out the id: base "/items" and id 4 make "/items/4".
  response.setHeader("Location", std::string(base) + "/" + std::to_string(stored.id));
  return response;
}

Response AnswerItem(const Request& request, int64_t id, ItemStore& store) {
  if (request.method == "GET" || request.method == "HEAD") {
    const std::optional<Item> item = store.find(id);
    return item ? Found(request, ItemJson(*item)) : NoSuchItem(id);
  }
  if (request.method == "PUT" || request.method == "POST") {
    Response failure;
    std::optional<Item> item = ItemOfBody(request, id, failure);
    if (!item) return failure;
    // The body is checked before the id is looked up, so a bad body gives 400 even when no such
    // item exists.
    const std::optional<Item> stored = store.replace(id, std::move(*item));
    return stored ? JsonResponse(200, ItemJson(*stored)) : NoSuchItem(id);
  }
  if (request.method == "DELETE") {
    if (!store.remove(id)) return NoSuchItem(id);
    Response response;
    response.status = 204;
    return response;
  }
  return MethodNotAllowed(kItemMethods);
}

}  // namespace

// With base "/items", "/items" is the collection and "/items/7" is item 7; "/items/", "/itemsx/7"
// and "/items/0" give nothing.
std::optional<ItemTarget> ParseItemPath(std::string_view path, std::string_view base) {
  if (!path.starts_with(base)) return std::nullopt;
  path.remove_prefix(base.size());
  if (path.empty()) return ItemTarget{};
  if (path.front() != '/') return std::nullopt;
  path.remove_prefix(1);
  int64_t id = 0;
  const char* end = path.data() + path.size();
  const auto [stop, error] = std::from_chars(path.data(), end, id);
  // A number too large for int64_t sets `error`, "7a" stops before the end, and a minus sign
  // parses but fails id < 1.
  if (path.empty() || error != std::errc() || stop != end || id < 1) return std::nullopt;
  return ItemTarget{id};
}

Response AnswerItems(const Request& request, std::string_view base, const ItemTarget& target,
                     ItemStore& store) {
  return target.id ? AnswerItem(request, *target.id, store)
                   : AnswerCollection(request, base, store);
}

}  // namespace RESTClient::sampleserver
