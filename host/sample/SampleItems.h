// The sample's JSON array of items, served by /items and /protected/items.
#pragma once

#include "support/LoopbackServer.h"

namespace RESTClient::sample {

test::ScriptedResponse SampleItems();

}  // namespace RESTClient::sample
