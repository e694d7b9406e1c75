// Names parameterised tests after the `name` member of their case, so that a
// failing case reads as what it is rather than as an index.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace RESTClient::platform::testing {

template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

}  // namespace RESTClient::platform::testing
