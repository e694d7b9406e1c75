// The header lines of -H and --replace-header that go out. The module's
// replacement takes the place of the first line of a name only; the
// command drops every earlier line of that name itself, so that exactly
// one goes out.
#pragma once

#include <vector>

#include "CommandLine.h"

namespace RESTClient::host {

// `headers` in the order given, where a replacing header removes the lines
// of its name (in any letter case) given before it and goes out in its own
// place among the others.
std::vector<HeaderArgument> OutgoingHeaders(const std::vector<HeaderArgument>& headers);

}  // namespace RESTClient::host
