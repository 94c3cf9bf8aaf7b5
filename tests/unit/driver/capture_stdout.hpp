#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace Kelvo6::testing_support {

// Runs `action` and returns what it printed on standard output.
template <typename Action> std::string captureStdout(Action&& action) {
    std::fflush(stdout);
    ::testing::internal::CaptureStdout();
    action();
    std::fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
}

} // namespace Kelvo6::testing_support
