// What to do with the body of a final response, decided from its head before
// any of the body is read, whatever the backend.
#pragma once

#include <cstddef>

#include "ResponseHead.h"

namespace RESTClient::transport {

enum class BodyPlan {
  kFollow,      // a redirect to follow: its body is read and dropped
  kNone,        // HEAD, 204 and 304 have no body, whatever the head says
  kChunked,     // chunks, to the last one
  kLength,      // head.contentLength() bytes, within the limit
  kUntilClose,  // no length given: up to the end of the connection
  kTooLarge,    // the announced length is over the limit: refused unread
};

// `headRequest`: the request was a HEAD. `followRedirects`: a redirect with
// a Location is followed (else it is the response). `limit`: the largest
// body accepted.
BodyPlan PlanBody(const ResponseHead& head, bool headRequest, bool followRedirects,
                  size_t limit) noexcept;

}  // namespace RESTClient::transport
