/*
 * Builds the list of header lines to send in one pass, applying each replacement to the lines
 * collected so far.
 */
#include "OutgoingHeaders.h"

#include <algorithm>

#include "text/AsciiCase.h"

namespace RESTClient::host {

std::vector<HeaderArgument> OutgoingHeaders(const std::vector<HeaderArgument>& headers) {
  std::vector<HeaderArgument> outgoing;
  for (const HeaderArgument& header : headers) {
    // 'A: 1', 'B: 2', then replacing 'a: 3' leaves 'B: 2', 'a: 3'; a plain 'A: 4' after that is
    // still added.
    if (header.replace) {
      std::erase_if(outgoing, [&header](const HeaderArgument& earlier) {
        return text::EqualsIgnoringAsciiCase(earlier.name, header.name);
      });
    }
    outgoing.push_back(header);
  }
  return outgoing;
}

}  // namespace RESTClient::host
