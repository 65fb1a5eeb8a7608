// One assertion for the host language's error numbers.
#pragma once

#include "core/vberror.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace zandle::testing {

// The number of the VbError the code raised; none when it raised none.
inline std::optional<int> vbErrorOf(const std::function<void()> &code)
{
    try {
        code();
    } catch (const VbError &error) {
        return error.number();
    }
    return std::nullopt;
}

} // namespace zandle::testing

// Expects the statement to raise VbError with the number.
#define EXPECT_VB_ERROR(statement, number)                                                         \
    EXPECT_EQ(::zandle::testing::vbErrorOf([&] { statement; }), std::optional<int>(number))        \
        << #statement

// Expects the statement to raise no VbError.
#define EXPECT_NO_VB_ERROR(statement)                                                              \
    EXPECT_EQ(::zandle::testing::vbErrorOf([&] { statement; }), std::nullopt) << #statement
