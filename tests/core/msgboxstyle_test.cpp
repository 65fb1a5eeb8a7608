// Message box style values taken apart.
#include "core/msgboxstyle.h"

#include "core/vberror.h"

#include "support/vberrorcheck.h"

#include <gtest/gtest.h>

namespace zandle {
namespace {

using B = MsgBoxButtons;
using I = MsgBoxIcon;
using M = MsgBoxModality;

// The fields of the style are, in order, the buttons, the icon, the default button counted from
// zero, the modality and whether there is a help button.
struct Decoded
{
    const char *name;
    int value;
    MsgBoxStyle style;
};

class Decode : public ::testing::TestWithParam<Decoded>
{
};

TEST_P(Decode, TakesTheValueApart)
{
    EXPECT_EQ(decodeMsgBoxStyle(GetParam().value), GetParam().style);
    // The way back gives only the bits the style can hold. The mask 0x5FFF drops 0x2000, so 8192 +
    // 48 comes back as 48, and also what lies above 0x7FFF, so 0x40000 + 4 comes back as 4.
    EXPECT_EQ(msgBoxStyleValue(GetParam().style), GetParam().value & 0x5FFF);
}

// A value is a sum of independent parts. 306 is 2 for the buttons, 48 for the icon and 256 for the
// second button as default. 4387 is 3 + 32 + 256 + 4096, the last part being system modality.
INSTANTIATE_TEST_SUITE_P(
    Values, Decode,
    ::testing::Values(
        Decoded{"ok_only", 0, {B::OK, I::None, 0, M::Application, false}},
        Decoded{
            "error_report", 306, {B::AbortRetryIgnore, I::Exclamation, 1, M::Application, false}},
        Decoded{"yes_no_question", 36, {B::YesNo, I::Question, 0, M::Application, false}},
        Decoded{"information", 64, {B::OK, I::Information, 0, M::Application, false}},
        Decoded{"critical_ok_cancel", 17, {B::OKCancel, I::Critical, 0, M::Application, false}},
        Decoded{
            "system_modal_yes_no_cancel", 4387, {B::YesNoCancel, I::Question, 1, M::System, false}},
        Decoded{
            "retry_cancel_third_default", 517, {B::RetryCancel, I::None, 2, M::Application, false}},
        Decoded{"help_button_fourth_default",
                16384 + 768 + 3,
                {B::YesNoCancel, I::None, 3, M::Application, true}},
        Decoded{"task_modal_as_application",
                8192 + 48,
                {B::OK, I::Exclamation, 0, M::Application, false}},
        Decoded{"unknown_high_bits_ignored",
                0x40000 + 4,
                {B::YesNo, I::None, 0, M::Application, false}}),
    [](const auto &row) { return std::string(row.param.name); });

class Invalid : public ::testing::TestWithParam<int>
{
};

TEST_P(Invalid, IsInvalidProcedureCall)
{
    EXPECT_VB_ERROR(decodeMsgBoxStyle(GetParam()), err::invalidProcedureCall);
}

// Each value has one part out of range: 6 and 15 lie past the last set of buttons, 80, 112 and 240
// are not icons, and 1024 and 0xF00 name a default button past the fourth. Unlike the unknown high
// bits, these are refused.
INSTANTIATE_TEST_SUITE_P(Values, Invalid, ::testing::Values(6, 15, 80, 112, 240, 1024, 0xF00));

TEST(Answers, InTheOrderOfTheButtons)
{
    using A = MsgBoxAnswer;
    EXPECT_EQ(msgBoxAnswers(B::OK), std::vector<A>{A::OK});
    // The brackets around the vector are needed, as the preprocessor would otherwise split the
    // macro's arguments at the commas inside the braces.
    EXPECT_EQ(msgBoxAnswers(B::AbortRetryIgnore), (std::vector<A>{A::Abort, A::Retry, A::Ignore}));
    EXPECT_EQ(msgBoxAnswers(B::YesNoCancel), (std::vector<A>{A::Yes, A::No, A::Cancel}));
    EXPECT_EQ(msgBoxAnswers(B::RetryCancel), (std::vector<A>{A::Retry, A::Cancel}));
    // The numbers are fixed because they are the values Windows and Visual Basic give for these
    // answers, so the enumerators must not be renumbered.
    EXPECT_EQ(static_cast<int>(A::OK), 1);
    EXPECT_EQ(static_cast<int>(A::Cancel), 2);
    EXPECT_EQ(static_cast<int>(A::Abort), 3);
    EXPECT_EQ(static_cast<int>(A::Retry), 4);
    EXPECT_EQ(static_cast<int>(A::Ignore), 5);
    EXPECT_EQ(static_cast<int>(A::Yes), 6);
    EXPECT_EQ(static_cast<int>(A::No), 7);
}

} // namespace
} // namespace zandle
