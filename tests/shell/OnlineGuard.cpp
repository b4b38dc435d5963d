// The shell tests never leave the machine: the update check and the news feed reach only the
// loopback address (where the tests' stub servers listen, plain http accepted there); any other
// address counts as no network.
#include "shell/online/OnlineRequest.h"

#include <gtest/gtest.h>

namespace {

class LoopbackOnly : public ::testing::Environment {
public:
    void SetUp() override { pw::SetTestLoopbackOnly(true); }
};
const auto* const kLoopbackOnly = ::testing::AddGlobalTestEnvironment(new LoopbackOnly);

} // namespace
