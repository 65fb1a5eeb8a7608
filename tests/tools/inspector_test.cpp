// What the window inspector shows of a tree of windows.
#include "tools/inspector/window_inspection.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace zandle;
using namespace zandle::tools;
using Row = InspectorValues::Row;

// Windows that exist only in the test: each with its parent, class and text.
class FakeWindows : public platform::WindowQuery
{
public:
    // The defaults also describe an unknown window: no parent and empty texts.
    struct Window
    {
        platform::WindowId parent = 0;
        QString className;
        QString text;
    };
    std::map<platform::WindowId, Window> windows;
    // Zero means that there is no window under the pointer.
    platform::WindowId underPointer = 0;

    platform::WindowId windowAtPointer() override { return underPointer; }
    platform::WindowId parentOf(platform::WindowId w) override { return find(w).parent; }
    QString classNameOf(platform::WindowId w) override { return find(w).className; }
    QString textOf(platform::WindowId w) override { return find(w).text; }

private:
    // Looks up without inserting, so asking for an unknown id leaves the map as it was. Id 0 is
    // never added, so its parent is 0 again and a walk up the chain ends there.
    Window find(platform::WindowId w) const
    {
        const auto it = windows.find(w);
        return it == windows.end() ? Window{} : it->second;
    }
};

// Builds the nine expected texts in row order: handle, text and class of the window, then of its
// parent, then of its topmost ancestor. Pass nine texts at most; places left over stay empty.
std::array<QString, 9> values(std::initializer_list<const char *> texts)
{
    std::array<QString, 9> result;
    std::size_t i = 0;
    for (const char *text : texts)
        result[i++] = QString::fromUtf8(text);
    return result;
}

class WindowInspection : public ::testing::Test
{
protected:
    // A chain of three, 0x200009 in 0x200005 in 0x200001, and a separate window 0x300001 that
    // 0x200001 owns. The fake keeps owner and parent in the same field, since the inspector asks
    // for both through parentOf.
    void SetUp() override
    {
        fake.windows[0x200001] = {0, "Devhost", "Project1 - Development Host"};
        fake.windows[0x200005] = {0x200001, "", "code pane"};
        fake.windows[0x200009] = {0x200005, "", ""};
        fake.windows[0x300001] = {0x200001, "Zandle", "Find"};
    }

    std::array<QString, 9> under(platform::WindowId w)
    {
        fake.underPointer = w;
        return inspectWindowUnderPointer(fake).text;
    }

    FakeWindows fake;
};

// With parent 0 the walk has nowhere to go, so the ancestor is shown as 0 and not as the window
// itself. 0x200001 is 2097153 in decimal.
TEST_F(WindowInspection, ATopLevelWithoutOwnerHasNoParentAndNoAncestor)
{
    EXPECT_EQ(under(0x200001), values({"2097153", "Project1 - Development Host", "Devhost", "0", "",
                                       "", "0", "", ""}));
}

// Parent and ancestor differ here: one step up is 0x200005 (2097157), two steps up is 0x200001
// (2097153). The parent's missing class name shows as an empty text.
TEST_F(WindowInspection, AChildShowsItsParentAndTheTopOfTheChain)
{
    EXPECT_EQ(under(0x200009), values({"2097161", "", "", "2097157", "code pane", "", "2097153",
                                       "Project1 - Development Host", "Devhost"}));
}

// The chain has a single step, so the same window fills both the parent and the ancestor rows.
TEST_F(WindowInspection, AnOwnedWindowShowsItsOwnerAsParentAndAncestor)
{
    EXPECT_EQ(under(0x300001),
              values({"3145729", "Find", "Zandle", "2097153", "Project1 - Development Host",
                      "Devhost", "2097153", "Project1 - Development Host", "Devhost"}));
}

TEST_F(WindowInspection, NoWindowUnderThePointerShowsZeros)
{
    EXPECT_EQ(under(0), values({"0", "", "", "0", "", "", "0", "", ""}));
}

// The owners run 0x400001, 0x400002, 0x400003 and back to the first. The walk must stop at
// 0x400003, whose parent was already seen; following parents until 0 would never end.
TEST_F(WindowInspection, ALoopOfOwnersEndsAtTheLastWindowNotYetSeen)
{
    fake.windows[0x400001] = {0x400002, "A", "a"};
    fake.windows[0x400002] = {0x400003, "B", "b"};
    fake.windows[0x400003] = {0x400001, "C", "c"};
    const auto shown = under(0x400001);
    EXPECT_EQ(shown[Row::PHandle], handleText(0x400002));
    EXPECT_EQ(shown[Row::AHandle], handleText(0x400003));
}

TEST(InspectorText, CaptionsShowAtMostSixtyTwoCharactersUpToAZero)
{
    const QString long70(70, QLatin1Char('x'));
    EXPECT_EQ(inspectorText(long70), QString(62, QLatin1Char('x')));
    // Exactly at the limit nothing is cut.
    EXPECT_EQ(inspectorText(QString(62, QLatin1Char('y'))), QString(62, QLatin1Char('y')));
    EXPECT_EQ(inspectorText(QStringLiteral("before") + QChar(u'\0') + QStringLiteral("after")),
              QStringLiteral("before"));
    // A character outside the basic plane is not cut in half.
    const QString emoji = QString(61, QLatin1Char('z')) + QString::fromUtf8("\U0001F600");
    // The emoji takes two UTF-16 units, which makes 63 in all. A cut at 62 would leave half a
    // surrogate pair, so the whole character goes and 61 remain.
    EXPECT_EQ(inspectorText(emoji), QString(61, QLatin1Char('z')));
    // Markup comes through as plain characters, neither removed nor escaped.
    EXPECT_EQ(inspectorText(QStringLiteral("<b>bold</b>")), QStringLiteral("<b>bold</b>"));
}

// From 0x80000000 on the top bit counts as the sign, so the number turns negative: 0x7FFFFFFF is
// the greatest positive value and 0xFFFFFFFF reads as -1.
TEST(InspectorText, HandlesAreSignedThirtyTwoBitNumbers)
{
    EXPECT_EQ(handleText(0), QStringLiteral("0"));
    EXPECT_EQ(handleText(0x7FFFFFFF), QStringLiteral("2147483647"));
    EXPECT_EQ(handleText(0x80000000), QStringLiteral("-2147483648"));
    EXPECT_EQ(handleText(0xFFFFFFFF), QStringLiteral("-1"));
}

} // namespace
