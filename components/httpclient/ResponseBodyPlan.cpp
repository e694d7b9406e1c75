/*
 * Picks the plan by the first test that matches, so the order counts: a redirect to follow wins
 * even for a HEAD request, and chunks win over a length.
 */
#include "ResponseBodyPlan.h"

#include "RedirectChain.h"
#include "http/HttpStatus.h"

namespace RESTClient::transport {

BodyPlan PlanBody(const ResponseHead& head, bool headRequest, bool followRedirects,
                  size_t limit) noexcept {
  const int32_t status = head.status();
  if (followRedirects && IsFollowedRedirect(status) && head.hasLocation()) return BodyPlan::kFollow;
  if (headRequest || status == http::kNoContent || status == http::kNotModified) {
    return BodyPlan::kNone;
  }
  if (head.chunked()) return BodyPlan::kChunked;
  const std::optional<uint64_t> length = head.contentLength();
  if (!length) return BodyPlan::kUntilClose;
  // A length equal to the limit is still accepted.
  return *length > limit ? BodyPlan::kTooLarge : BodyPlan::kLength;
}

}  // namespace RESTClient::transport
