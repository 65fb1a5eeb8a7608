// The text of the date stamp.
#include "tools/datestamp/date_stamp.h"

#include <gtest/gtest.h>

using zandle::tools::dateStamp;

namespace {

// Only the time varies between the rows; the date is the same for all of them.
struct StampCase
{
    const char *name;
    int hour;
    int minute;
    const char *expected;
};

class Stamps : public ::testing::TestWithParam<StampCase>
{
};

TEST_P(Stamps, AreTheLongDateTwoBlanksAndTheTwelveHourTime)
{
    const StampCase &row = GetParam();
    const QDateTime when(QDate(2026, 12, 20), QTime(row.hour, row.minute));
    // A fixed locale keeps the month and day names independent of the machine the test runs on.
    EXPECT_EQ(dateStamp(when, QLocale(QLocale::English, QLocale::UnitedStates)).toStdString(),
              row.expected);
}

// The rows cover the turns of the twelve-hour clock: hour 0 is written 12 AM, hour 12 stays 12 PM,
// and 17:07 becomes 05:07 PM with its leading zero.
INSTANTIATE_TEST_SUITE_P(
    Times, Stamps,
    ::testing::Values(StampCase{"afternoon", 17, 7, "Sunday, December 20, 2026  05:07 PM"},
                      StampCase{"midnight_is_twelve_am", 0, 0,
                                "Sunday, December 20, 2026  12:00 AM"},
                      StampCase{"noon_is_twelve_pm", 12, 30, "Sunday, December 20, 2026  12:30 PM"},
                      StampCase{"morning", 9, 59, "Sunday, December 20, 2026  09:59 AM"}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(Stamps, HaveNoLineEndAndNoCommentMark)
{
    // Current time and system locale make the text unpredictable, so only what must hold for it
    // anywhere is checked: it can be pasted within a line.
    const QString stamp = dateStamp(QDateTime::currentDateTime(), QLocale::system());
    EXPECT_FALSE(stamp.contains(QLatin1Char('\n')) || stamp.contains(QLatin1Char('\r')));
    EXPECT_FALSE(stamp.startsWith(QLatin1Char('\'')));
}

} // namespace
