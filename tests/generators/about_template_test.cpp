// The About templates built call by call against a recording host, compared with the
// template tables, and the chooser's layout.
#include "generators/about/about_template.h"
#include "generators/about/chooser_layout.h"

#include "core/vberror.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

#include <deque>

namespace {

using namespace zandle;
using namespace zandle::generators::about;

// A value as the host gets it: its type, then the value.
QString typed(const QVariant &value)
{
    // The type tag is part of the compared text, so a template that sends the right number in the
    // wrong type still fails: a Short 495 gives "int16 495" and an Int 495 gives "int32 495".
    // Singles are written with two decimals, so 5647.5 becomes "single 5647.50". A type without a
    // case of its own is written by name, which makes an unexpected one visible in the failure
    // message.
    switch (value.metaType().id()) {
    case QMetaType::Short:
        return QStringLiteral("int16 %1").arg(value.value<qint16>());
    case QMetaType::Int:
        return QStringLiteral("int32 %1").arg(value.toInt());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("bool true") : QStringLiteral("bool false");
    case QMetaType::Float:
        return QStringLiteral("single %1").arg(static_cast<double>(value.toFloat()), 0, 'f', 2);
    case QMetaType::QString:
        return QStringLiteral("text \"%1\"").arg(value.toString());
    default:
        return QStringLiteral("other type %1").arg(QLatin1String(value.metaType().name()));
    }
}

// Writes down every call and the object it was made on; a call whose
// number is in failAt raises error 380 once.
class RecordingHost : public HostFormBuilder
{
public:
    // Holds the calls that succeeded, in order. A call that raised an error is not in it.
    QStringList calls;
    // Must be in ascending order, because only the front entry is compared with the current call
    // number. A number that has already passed would stay at the front and block those behind it.
    std::deque<int> failAt;

    HostObject AddFormToActiveProject() override
    {
        record(QStringLiteral("AddFormToActiveProject"));
        return QStringLiteral("Form1");
    }
    void SetFormProperty(const HostObject &form, const QString &name,
                         const QVariant &value) override
    {
        record(QStringLiteral("SetFormProperty %1 %2 %3").arg(form, name, typed(value)));
    }
    HostObject AddControl(const HostObject &form, const QString &className) override
    {
        record(QStringLiteral("AddControl %1 %2").arg(form, className));
        // The number is taken after record() has returned, so a failed AddControl uses up no name:
        // if the second control fails, the third one becomes Control2.
        return QStringLiteral("Control%1").arg(++m_controls);
    }
    void SetControlProperty(const HostObject &control, const QString &name,
                            const QVariant &value) override
    {
        on(control);
        record(QStringLiteral("SetControlProperty %1 %2 %3").arg(control, name, typed(value)));
    }
    void SetFontItem(const HostObject &control, const QString &item, const QVariant &value) override
    {
        on(control);
        record(QStringLiteral("SetFontItem %1 %2 %3").arg(control, item, typed(value)));
    }

private:
    // An empty handle is what the settings of a control that was never made arrive with. The error
    // is raised before record(), so such a call takes no call number and leaves the numbers in
    // failAt unshifted.
    static void on(const HostObject &control)
    {
        if (control.isEmpty())
            throw VbError(err::objectVariableNotSet);
    }
    void record(const QString &call)
    {
        // The number is taken before the failure test, so failed attempts count too. If call 12
        // fails and is retried, the second attempt is call 13, and it passes because the 12 has
        // been removed from failAt.
        const int number = m_made++;
        if (!failAt.empty() && failAt.front() == number) {
            failAt.pop_front();
            throw VbError(err::invalidPropertyValue);
        }
        calls << call;
    }
    int m_made = 0;
    int m_controls = 0;
};

// The calls the template tables stand for, written out from the tables.
struct Row
{
    const char *className;
    // Either the literal caption or the name of one of the template's own texts, which captionOf()
    // replaces.
    const char *caption;
    // For a "line" row, width and height hold the end point X2 and Y2, not a size: 120, 1800,
    // 3855, 1800 is a horizontal line from x 120 to x 3855 at y 1800. For labels they are not
    // read, since expectedCalls() writes 3495 by 495 for each label.
    int left, top, width, height;
    int fontSize;   // 0: none
    int foreColour; // labels only
};

// Colours are in the host's order, with red in the lowest byte and blue in the highest. That is
// why 16711680, which is hexadecimal FF0000, is blue, and 8421376, which is 808000, is teal.
constexpr int lightGrey = 12632256;
constexpr int teal = 8421376;
constexpr int blue = 16711680;
constexpr int white = 16777215;
constexpr int black = 0;

// The template's own texts by their names: they are set when the tests run.
QString captionOf(const char *text)
{
    const QString caption = QString::fromUtf8(text);
    if (caption == u"TemplateRightsLine")
        return TemplateRightsLine;
    if (caption == u"TemplateAuthorLine")
        return TemplateAuthorLine;
    if (caption == u"TemplateContactLine")
        return TemplateContactLine;
    // Text that is not one of the three names is taken literally, so a mistyped name in a row
    // shows up as a caption mismatch.
    return caption;
}

// Builds the complete list a run without failures should leave in RecordingHost::calls. Both sides
// are compared by position, so the order of the settings within each control matters as much as
// their values.
QStringList expectedCalls(int backColour, const std::vector<Row> &rows)
{
    // These eleven entries are calls 0 to 10, so the first control is always added by call 11. The
    // failAt numbers in the tests below count on this. Top and left belong to a screen of 15360 by
    // 11520: (11520 - 4980) / 2 = 3270 and (15360 - 4065) / 2 = 5647.5.
    QStringList calls{
        QStringLiteral("AddFormToActiveProject"),
        QStringLiteral("SetFormProperty Form1 backcolor int32 %1").arg(backColour),
        QStringLiteral("SetFormProperty Form1 borderstyle int16 1"),
        QStringLiteral("SetFormProperty Form1 caption text \"My App Name\""),
        QStringLiteral("SetFormProperty Form1 controlbox bool false"),
        QStringLiteral("SetFormProperty Form1 height int16 4980"),
        QStringLiteral("SetFormProperty Form1 width int16 4065"),
        QStringLiteral("SetFormProperty Form1 top single 3270.00"),
        QStringLiteral("SetFormProperty Form1 left single 5647.50"),
        QStringLiteral("SetFormProperty Form1 maxbutton bool false"),
        QStringLiteral("SetFormProperty Form1 minbutton bool false"),
    };
    int number = 0;
    for (const Row &row : rows) {
        // Follows the host's own numbering, which starts at Control1 and goes up by one for each
        // control made.
        const QString c = QStringLiteral("Control%1").arg(++number);
        const QString cls = QString::fromLatin1(row.className);
        const auto set = [&](const char *name, const QString &value) {
            calls
                << QStringLiteral("SetControlProperty %1 %2 %3").arg(c, QLatin1String(name), value);
        };
        const auto n16 = [](int v) { return QStringLiteral("int16 %1").arg(v); };
        const QString caption = QStringLiteral("text \"%1\"").arg(captionOf(row.caption));
        calls << QStringLiteral("AddControl Form1 %1").arg(cls);
        // A label takes eleven calls: the AddControl, eight properties and two font items. With
        // the first label added by call 11, its settings are calls 12 to 21 and the second control
        // is added by call 22.
        if (cls == u"label") {
            set("backstyle", n16(0));
            set("height", n16(495));
            set("width", n16(3495));
            set("top", n16(row.top));
            set("left", n16(row.left));
            // Font settings go through SetFontItem and not SetControlProperty, and must come
            // between the position and the colour.
            calls << QStringLiteral("SetFontItem %1 name text \"Times New Roman\"").arg(c);
            calls << QStringLiteral("SetFontItem %1 size int16 %2").arg(c).arg(row.fontSize);
            set("forecolor", QStringLiteral("int32 %1").arg(row.foreColour));
            set("alignment", n16(2));
            set("caption", caption);
        } else if (cls == u"commandbutton") {
            set("left", n16(row.left));
            set("top", n16(row.top));
            set("width", n16(row.width));
            set("height", n16(row.height));
            // Zero means that no font call is expected at all, not a call with size 0. Among the
            // buttons only Register has a size.
            if (row.fontSize)
                calls << QStringLiteral("SetFontItem %1 size int16 %2").arg(c).arg(row.fontSize);
            set("caption", caption);
        } else {
            set("X1", n16(row.left));
            set("Y1", n16(row.top));
            set("X2", n16(row.width));
            set("Y2", n16(row.height));
            set("borderwidth", n16(3));
        }
    }
    return calls;
}

// Runs one template to its end and returns what the host recorded. The default screen size is the
// one expectedCalls() has its top and left from, so a caller that passes another size can't
// compare with that list.
QStringList built(int number, RecordingHost &host, double screenWidth = 15360,
                  double screenHeight = 11520)
{
    TemplateBuild build(aboutTemplate(number, screenWidth, screenHeight), host);
    StepRunner steps;
    build.addSteps(steps);
    // No failure is expected here. Answering Abort turns an unforeseen error into an outcome other
    // than Completed, so the test fails instead of going on with a gap.
    EXPECT_EQ(steps.run([](const VbError &) { return ReportAnswer::Abort; }),
              StepRunner::Outcome::Completed);
    return host.calls;
}

void expectSameCalls(const QStringList &actual, const QStringList &expected)
{
    // Stops at the first difference and names its index, since one missing call would shift all
    // that follow and flood the output. The strings are converted so that the test library prints
    // them as readable text.
    for (qsizetype i = 0; i < std::min(actual.size(), expected.size()); ++i)
        ASSERT_EQ(actual[i].toStdString(), expected[i].toStdString()) << "call " << i;
    // The loop covers only the shorter list. This finds calls missing or left over at the end.
    EXPECT_EQ(actual.size(), expected.size());
}

struct TemplateCase
{
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // and underscores.
    const char *name;
    int number;
    int backColour;
    std::vector<Row> rows;
};

// The parameterized tests register under AboutForms/Templates, so the plain tests named Templates
// below form a suite of their own and don't use this fixture.
class Templates : public testing::TestWithParam<TemplateCase>
{
};

TEST_P(Templates, areBuiltCallByCallAsTheirTablesSay)
{
    const TemplateCase &c = GetParam();
    RecordingHost host;
    expectSameCalls(built(c.number, host), expectedCalls(c.backColour, c.rows));
}

// Rows stand in the order in which the controls are made. The shadowed titles of templates 2 and 3
// are two labels with the same text: the black one is made first, 30 twips further right and down,
// then the white one.
INSTANTIATE_TEST_SUITE_P(
    AboutForms, Templates,
    testing::Values(TemplateCase{"template_1_demo_with_contact",
                                 1,
                                 lightGrey,
                                 {{"label", "The Zandle", 240, 240, 3495, 495, 28, black},
                                  {"label", "Demo Version", 240, 1080, 3495, 495, 14, black},
                                  {"line", "", 120, 1800, 3855, 1800, 0, 0},
                                  {"label", "TemplateRightsLine", 240, 2040, 3495, 495, 14, blue},
                                  {"label", "TemplateContactLine", 240, 2880, 3495, 495, 14, blue},
                                  {"label", "TemplateAuthorLine", 240, 3720, 3495, 495, 14, blue},
                                  {"commandbutton", "OK", 3240, 4080, 495, 375, 0, 0}}},
                    TemplateCase{"template_2_teal_with_shadowed_title",
                                 2,
                                 teal,
                                 {{"label", "The Zandle", 270, 270, 3495, 495, 28, black},
                                  {"label", "The Zandle", 240, 240, 3495, 495, 28, white},
                                  {"line", "", 120, 1000, 3855, 1000, 0, 0},
                                  {"label", "Demo Version", 240, 1320, 3495, 495, 14, black},
                                  {"line", "", 120, 1920, 3855, 1920, 0, 0},
                                  {"label", "TemplateRightsLine", 240, 2190, 3495, 495, 14, blue},
                                  {"label", "TemplateAuthorLine", 240, 2880, 3495, 495, 14, blue},
                                  {"commandbutton", "More", 240, 3960, 1215, 495, 0, 0},
                                  {"commandbutton", "OK", 2520, 3960, 1215, 495, 0, 0}}},
                    TemplateCase{
                        "template_3_evaluation_with_register",
                        3,
                        lightGrey,
                        {{"label", "The Zandle", 270, 270, 3495, 495, 28, black},
                         {"label", "The Zandle", 240, 240, 3495, 495, 28, white},
                         {"label", "Evaluation Version", 240, 960, 3495, 495, 14, blue},
                         {"commandbutton", "Register", 480, 1680, 3015, 975, 24, 0},
                         {"line", "", 120, 3120, 3855, 3120, 0, 0},
                         {"label", "TemplateRightsLine", 240, 3360, 3495, 495, 14, blue},
                         {"label", "TemplateAuthorLine", 240, 3960, 3495, 495, 14, blue}}}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(Templates, twoHasNineControlsOnTeal)
{
    const AboutTemplate t = aboutTemplate(2, 15360, 11520);
    // An assertion that ends the test, as a wrong count means the wrong template was returned.
    ASSERT_EQ(t.controls.size(), 9u);
    EXPECT_EQ(t.form[0].name, QStringLiteral("backcolor"));
    EXPECT_EQ(t.form[0].value, QVariant(teal));
}

TEST(Templates, theFormIsCentredWithTheFractionKept)
{
    const AboutTemplate t = aboutTemplate(1, 15360, 11520);
    // The settings are found by index, so their names are checked first; otherwise a reordered
    // table would compare some other value. Entry 6 is call 7, because call 0 adds the form.
    ASSERT_EQ(t.form[6].name, QStringLiteral("top"));
    ASSERT_EQ(t.form[7].name, QStringLiteral("left"));
    // The type has to be a Single: an integer would lose the half twip in 5647.5. Halves are exact
    // in binary, so the comparisons with == below are sound.
    EXPECT_EQ(t.form[6].value.metaType().id(), QMetaType::Float);
    EXPECT_EQ(t.form[6].value.toFloat(), 3270.0f);
    EXPECT_EQ(t.form[7].value.toFloat(), 5647.5f);
    // An odd screen size gives a half twip.
    const AboutTemplate odd = aboutTemplate(3, 12001, 9001);
    // (9001 - 4980) / 2 = 2010.5 and (12001 - 4065) / 2 = 3968, so one of the two odd sizes gives
    // a fraction and the other does not.
    EXPECT_EQ(odd.form[6].value.toFloat(), 2010.5f);
    EXPECT_EQ(odd.form[7].value.toFloat(), 3968.0f);
}

TEST(Templates, theirOwnTextsAreFilledIn)
{
    for (const QString *text : {&TemplateRightsLine, &TemplateAuthorLine, &TemplateContactLine})
        EXPECT_FALSE(text->trimmed().isEmpty());
    // The rights line must hold a number of exactly four digits standing by itself, and the
    // contact line an @ sign. The texts themselves are not fixed here.
    EXPECT_TRUE(TemplateRightsLine.contains(QRegularExpression(QStringLiteral("\\b\\d{4}\\b"))));
    EXPECT_TRUE(TemplateContactLine.contains(u'@'));
    // Numbers just outside 1 to 3 give an empty template instead of an error.
    EXPECT_TRUE(aboutTemplate(0, 1, 1).controls.empty());
    EXPECT_TRUE(aboutTemplate(4, 1, 1).form.empty());
}

TEST(TemplateBuild, anIgnoredFailureLeavesOutThatSettingAndGoesOn)
{
    RecordingHost host;
    host.failAt = {2}; // the border style
    TemplateBuild build(aboutTemplate(2, 15360, 11520), host);
    StepRunner steps;
    build.addSteps(steps);
    std::vector<int> reported;
    EXPECT_EQ(steps.run([&](const VbError &e) {
        reported.push_back(e.number());
        return ReportAnswer::Ignore;
    }),
              StepRunner::Outcome::Completed);
    EXPECT_EQ(reported, std::vector<int>{380});
    // With no rows the list is the eleven form calls. Taking out the failed one leaves ten, which
    // must be the first ten the host recorded.
    QStringList expected = expectedCalls(teal, {});
    expected.removeAt(2);
    expectSameCalls(host.calls.mid(0, expected.size()), expected);
    EXPECT_EQ(host.calls.filter(QStringLiteral("AddControl")).size(), 9);
}

TEST(TemplateBuild, retryRepeatsOnlyTheFailedCall)
{
    RecordingHost host;
    host.failAt = {12}; // the first control's back style
    TemplateBuild build(aboutTemplate(1, 15360, 11520), host);
    StepRunner steps;
    build.addSteps(steps);
    // Retry is answered without limit, which ends only because the host drops a number once it has
    // failed. Were the whole control repeated instead of the one call, a second AddControl would
    // appear in the list and the comparison with a clean run would fail.
    steps.run([](const VbError &) { return ReportAnswer::Retry; });
    RecordingHost clean;
    expectSameCalls(host.calls, built(1, clean));
}

TEST(TemplateBuild, abortEndsTheBuildAndUndoesNothing)
{
    RecordingHost host;
    host.failAt = {11}; // adding the first control
    TemplateBuild build(aboutTemplate(3, 15360, 11520), host);
    StepRunner steps;
    build.addSteps(steps);
    EXPECT_EQ(steps.run([](const VbError &) { return ReportAnswer::Abort; }),
              StepRunner::Outcome::Aborted);
    EXPECT_EQ(host.calls.size(), 11); // the form and its ten settings stay
}

// A control that could not be made gets none of its settings, rather than
// the control made before it getting them.
TEST(TemplateBuild, settingsOfAControlThatFailedGoNowhere)
{
    RecordingHost host;
    host.failAt = {22}; // adding the second control
    TemplateBuild build(aboutTemplate(1, 15360, 11520), host);
    StepRunner steps;
    build.addSteps(steps);
    std::vector<int> reported;
    steps.run([&](const VbError &e) {
        reported.push_back(e.number());
        return ReportAnswer::Ignore;
    });
    // Call 22 fails with 380, and then each of the label's ten settings meets the empty handle and
    // is reported with 91.
    ASSERT_EQ(reported.size(), 11u); // the failure, then its ten settings
    EXPECT_EQ(reported[0], 380);
    EXPECT_EQ(reported[1], 91);
    EXPECT_TRUE(host.calls.filter(QStringLiteral("Demo Version")).isEmpty());
    // Eight is the number of properties one label gets; its two font items are recorded under
    // SetFontItem. Settings that strayed to the first control would raise the count.
    EXPECT_EQ(host.calls.filter(QStringLiteral("SetControlProperty Control1 ")).size(), 8);
    // Template 1 has seven controls, and the one that failed is not recorded.
    EXPECT_EQ(host.calls.filter(QStringLiteral("AddControl")).size(), 6);
}

TEST(ChooserLayout, followsThePicturesAndTheScreen)
{
    const SystemMetrics system; // caption 18, border 1, frame 3
    const ScreenTwips screen{15360, 11520, 15, 15};
    const ChooserLayout l = chooserLayout({150, 200}, {81, 25}, system, screen, 1500);
    // Each shape is its picture with 5 pixels added on every side, so 150 by 200 becomes 160 by
    // 210. The next shape starts 10 pixels after the last: 10 + 160 + 10 = 180, then 350.
    EXPECT_EQ(l.shapes[0], QRect(10, 10, 160, 210));
    EXPECT_EQ(l.shapes[1], QRect(180, 10, 160, 210));
    EXPECT_EQ(l.shapes[2], QRect(350, 10, 160, 210));
    EXPECT_EQ(l.pictures[0], QRect(15, 15, 150, 200));
    EXPECT_EQ(l.pictures[2], QRect(355, 15, 150, 200));
    EXPECT_EQ(l.hint, QPoint(10, 240));
    // The button ends where the third shape does: 350 + 160 - 81 = 429. Its top is 20 pixels below
    // the shapes: 10 + 210 + 20 = 240.
    EXPECT_EQ(l.cancel, QRect(429, 240, 81, 25));
    // 429 - 101.25 is 327.75, and the fraction is cut off, not rounded.
    EXPECT_EQ(l.finish, QRect(327, 240, 81, 25)); // 429 - 1.25 * 81
    // In pixels the width is three shapes of 160, four gaps of 10 and the frame of 3, 523 in all.
    // The height is 285 for the contents and 25 for caption, border and two frames, 310 in all.
    // Each pixel is 15 twips.
    EXPECT_DOUBLE_EQ(l.windowTwips.width(), (480 + 40 + 3) * 15.0);
    EXPECT_DOUBLE_EQ(l.windowTwips.height(),
                     (10 + 210 + 20 + 25 + 20) * 15.0 + (18 + 1 + 6) * 15.0);
    // With a width of 7845 twips this is 3757.5, so the half twip is kept here as well.
    EXPECT_DOUBLE_EQ(l.windowPlaceTwips.x(), (15360 - 523 * 15.0) / 2);
    EXPECT_DOUBLE_EQ(l.windowPlaceTwips.y(), 11520 - 1500 - 310 * 15.0 - 1152);
}

TEST(ChooserLayout, neverStartsAboveOrLeftOfTheScreen)
{
    // The same window is 7845 by 4650 twips, larger than this screen of 3000 by 2000. Centring
    // alone would give x = -2422.5, and y would be negative too; both are raised to 0.
    const ChooserLayout l = chooserLayout({150, 200}, {81, 25}, {}, {3000, 2000, 15, 15}, 1500);
    EXPECT_EQ(l.windowPlaceTwips, QPointF(0, 0));
}

} // namespace
