// Project model and file formats: line ends, property values, forms, modules and projects.
#include "devhost/componentfile.h"
#include "devhost/linebreaks.h"
#include "devhost/projectfile.h"
#include "devhost/properties.h"

#include "core/ansi.h"
#include "core/vberror.h"
#include "support/vberrorcheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>

using namespace devhost;

namespace {

// Checks the project model from single values up to whole projects on disk. Tables of cases cover
// line ends, property values and limits, while longer tests build or read a component, change it
// and compare the formatted text or the saved bytes with what is expected. Components go through
// componentfile::parse and componentfile::format, projects through projectfile::open and
// projectfile::save, and the helpers here convert between text and ANSI bytes at the edges. Tests
// that write work in temporary folders, so the sample files in this folder are only read or
// copied.
const QString dataDir = QStringLiteral(DEVHOST_TEST_DATA);

// Gives an empty array when the file cannot be opened, the same as for an empty file. A test that
// compares two files read this way needs one side known to have content.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Replaces what the file held. A failed ASSERT_TRUE leaves this helper but not the test that
// called it, so the test goes on with the failure recorded. The bytes are flushed when the QFile
// goes out of scope.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The length is passed along, so a zero byte inside the data does not cut the text short.
QString ansiText(const QByteArray &bytes)
{
    return zandle::fromAnsi(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// The way back from ansiText, used to compare formatted text with the bytes of a file.
QByteArray ansiBytes(const QString &text)
{
    const std::string bytes = zandle::toAnsi(text);
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Saves the project at path, as Save As does; false (and the reason printed) when it fails.
bool saved(Project &p, const QString &path)
{
    // SaveAs is used even when the path is the project's present one. The failure is recorded
    // without ending the test, and callers wrap the result in ASSERT_TRUE where going on would
    // make no sense.
    const auto result = projectfile::save(p, path, projectfile::SaveMode::SaveAs);
    if (!result.error.isEmpty())
        ADD_FAILURE() << qPrintable(result.error);
    return result.error.isEmpty();
}

// A copy of the sample project in a folder of its own.
QString copySample(const QTemporaryDir &dir)
{
    // The names keep the case they have on disk. QFile::copy does not replace an existing file, so
    // the folder has to be free of these names.
    for (const char *name : {"Shop.vbp", "frmMain.frm", "Tools.bas"})
        QFile::copy(dataDir + u'/' + QString::fromLatin1(name),
                    dir.filePath(QString::fromLatin1(name)));
    return dir.filePath(QStringLiteral("Shop.vbp"));
}

} // namespace

// --- Line ends ---------------------------------------------------------------

struct LineEndCase
{
    // Becomes the last part of the test's name, so it may hold letters, digits and underscores and
    // must be unique within the table.
    const char *name;
    QString text;
    QString lf;
};

// Carries no state; it exists so that TEST_P and the table below can be tied together by name.
class LineEnds : public testing::TestWithParam<LineEndCase>
{
};

// One comparison per row: the text goes in with its own line ends and has to come out with LF
// alone.
TEST_P(LineEnds, becomeOneLfEach)
{
    EXPECT_EQ(text::toLf(GetParam().text), GetParam().lf);
}

// The row with CR CR LF is the subtle one: the first CR stands alone and the second pairs with the
// LF, which makes two breaks and not one or three. The last two rows check that a final break is
// neither dropped nor added.
INSTANTIATE_TEST_SUITE_P(
    Text, LineEnds,
    testing::Values(
        LineEndCase{"cr_lf", QStringLiteral("a\r\nb"), QStringLiteral("a\nb")},
        LineEndCase{"lone_cr", QStringLiteral("a\rb"), QStringLiteral("a\nb")},
        LineEndCase{"lone_lf", QStringLiteral("a\nb"), QStringLiteral("a\nb")},
        LineEndCase{"cr_cr_lf_is_two_breaks", QStringLiteral("a\r\r\nb"), QStringLiteral("a\n\nb")},
        LineEndCase{"final_cr_lf_kept", QStringLiteral("a\r\n"), QStringLiteral("a\n")},
        LineEndCase{"no_final_break_kept", QStringLiteral("a\r\nb"), QStringLiteral("a\nb")}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(LineEnds, offsetsCountCrLfAsTwo)
{
    // With LF the text has six characters, with c at 3. With CR LF it has eight: a 0, b 1, CR 2,
    // LF 3, c 4, d 5, CR 6, LF 7. Each break before a position adds one to its offset.
    const QString lf = QStringLiteral("ab\ncd\n");
    EXPECT_EQ(text::toCrLf(lf), QStringLiteral("ab\r\ncd\r\n"));
    EXPECT_EQ(text::crLfOffset(lf, 3), 4); // start of "cd"
    EXPECT_EQ(text::crLfOffset(lf, 6), 8); // the end
    EXPECT_EQ(text::lfPosition(lf, 4), 3);
    EXPECT_EQ(text::lfPosition(lf, 3), 2); // between CR and LF: at the break
    // A position past the end is brought back to the end, 6, instead of being refused.
    EXPECT_EQ(text::lfPosition(lf, 99), 6);
}

TEST(LineEnds, splitTellsWhetherTheLastLineEnded)
{
    // The flag is what tells "a, b" with a final break from the same lines without one, since the
    // list of lines does not show it.
    EXPECT_TRUE(text::splitLines(u"a\r\nb\r\n").lastLineEnded);
    EXPECT_FALSE(text::splitLines(u"a\r\nb").lastLineEnded);
    // Two breaks give two lines, the second empty. The final break ends that second line and does
    // not start a third.
    EXPECT_EQ(text::splitLines(u"a\r\n\r\n").lines, QStringList({QStringLiteral("a"), QString()}));
}

// --- Property values given through the object model ---------------------------

struct ValueCase
{
    // A row names the object by class, since the object itself can only be made once the test has
    // its form.
    const char *name;
    const char *className; // "form" or a control class
    const char *property;
    QVariant value;
    // 380 means the property exists but refuses the value; 438 means the object has no such
    // property to set.
    int error;     // 0, 380 or 438
    QVariant kept; // the value read back when there is no error
};

// Holds nothing between rows; each row builds its own form.
class PropertyValues : public testing::TestWithParam<ValueCase>
{
};

// Sets one property on a fresh form or on a control added to it, then checks either the error or
// the value read back. The call goes through the Component and not the object, because some rules
// need the whole form, such as a control name that the form already bears.
TEST_P(PropertyValues, areCheckedAgainstTheClass)
{
    const ValueCase &c = GetParam();
    Component form(Component::Kind::Form, QStringLiteral("Form1"));
    form.setForm(DesignObject::newForm(QStringLiteral("Form1")));
    DesignObject *object = form.form();
    // The form is the object under test unless the row names a control class, in which case the
    // new control takes its place.
    if (QString::fromLatin1(c.className) != u"form")
        object = form.addControl(*classes::control(QString::fromLatin1(c.className)));
    if (c.error) {
        EXPECT_VB_ERROR(form.setProperty(*object, QString::fromLatin1(c.property), c.value),
                        c.error);
    } else {
        EXPECT_NO_VB_ERROR(form.setProperty(*object, QString::fromLatin1(c.property), c.value));
        // Reads by the row's own spelling of the property, so rows such as "borderstyle" also
        // check that lookup ignores case.
        EXPECT_EQ(object->property(QString::fromLatin1(c.property)), c.kept);
    }
}

// Rows pair a type the caller may send with the type that is kept. The system colour arrives as
// the negative int -2147483633 and is kept as the unsigned 0x8000000F, the same 32 bits. 0x1000000
// is one more than the largest plain colour, 0xFFFFFF, and is refused. Numbers for places and
// sizes are kept as doubles, so the short 3855 reads back as 3855.0, while text is not turned into
// a number for BorderStyle.
INSTANTIATE_TEST_SUITE_P(
    Objects, PropertyValues,
    testing::Values(
        ValueCase{"caption_text", "form", "caption", QStringLiteral("My App Name"), 0,
                  QStringLiteral("My App Name")},
        ValueCase{"caption_with_line_break", "label", "Caption", QStringLiteral("a\nb"), 380, {}},
        ValueCase{"caption_number", "label", "Caption", 5, 380, {}},
        ValueCase{"border_style_int16", "form", "borderstyle", QVariant::fromValue<short>(1), 0, 1},
        ValueCase{"border_style_out_of_range", "form", "borderstyle", 6, 380, {}},
        ValueCase{"border_style_text", "form", "BorderStyle", QStringLiteral("1"), 380, {}},
        ValueCase{"colour_teal", "form", "backcolor", 8421376, 0,
                  QVariant::fromValue<quint32>(8421376)},
        ValueCase{"colour_system_as_long", "form", "BackColor", static_cast<int>(0x8000000F), 0,
                  QVariant::fromValue<quint32>(0x8000000F)},
        ValueCase{"colour_out_of_range", "label", "forecolor", 0x1000000, 380, {}},
        ValueCase{"left_keeps_fraction", "form", "left", 5647.5, 0, 5647.5},
        ValueCase{"left_as_single_over_the_bus", "form", "left", QVariant::fromValue(5647.5f), 0,
                  5647.5},
        // A value no single holds would be written as "inf", which no reader takes.
        ValueCase{"width_beyond_any_single", "form", "width", 1e39, 380, {}},
        ValueCase{"top_beyond_any_single", "label", "top", -1e300, 380, {}},
        ValueCase{"control_box_false", "form", "controlbox", false, 0, false},
        ValueCase{"boolean_from_number", "form", "maxbutton", 0, 0, false},
        ValueCase{"unknown_property", "form", "nosuch", 1, 438, {}},
        ValueCase{"line_has_no_left", "line", "left", 120, 438, {}},
        ValueCase{"line_end_point", "line", "X2", QVariant::fromValue<short>(3855), 0, 3855.0},
        ValueCase{"font_is_no_value", "label", "font", QStringLiteral("Arial"), 380, {}},
        ValueCase{"font_size_alias", "label", "FontSize", 14, 0, 14.0},
        ValueCase{"control_name_not_identifier", "label", "Name", QStringLiteral("1st"), 380, {}},
        ValueCase{"control_name_taken_by_form", "label", "Name", QStringLiteral("form1"), 380, {}}),
    [](const auto &row) { return std::string(row.param.name); });

// One value and its exact spelling in a form file; the test uses the pair in both directions.
struct FileValueCase
{
    const char *name;
    const char *property;
    QVariant value;
    const char *text;
};

// Stateless, as the form's class description is all the test needs.
class FileValues : public testing::TestWithParam<FileValueCase>
{
};

// Writing and reading are checked apart, each against the table. A mistake made the same way in
// both directions would pass a plain round trip but fails here.
TEST_P(FileValues, areWrittenAsTheHostWritesThemAndReadBack)
{
    const FileValueCase &c = GetParam();
    const PropertyInfo *info = classes::form().property(QString::fromLatin1(c.property));
    // Stops a misspelled property name in the table from being dereferenced as a null pointer
    // below.
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(values::toFile(*info, c.value), QString::fromLatin1(c.text));
    EXPECT_EQ(values::fromFile(*info, QString::fromLatin1(c.text)), c.value);
}

// The spaces before the comments count. For booleans, value and padding together fill four
// columns, so "0" is followed by three spaces and "-1" by two; the enumeration value "1" is
// followed by two. Colours have eight hexadecimal digits between "&H" and "&", and a quote inside
// text is doubled.
INSTANTIATE_TEST_SUITE_P(
    Form, FileValues,
    testing::Values(
        FileValueCase{"boolean_false", "ControlBox", false, "0   'False"},
        FileValueCase{"boolean_true", "MaxButton", true, "-1  'True"},
        FileValueCase{"enumeration_with_comment", "BorderStyle", 1, "1  'Fixed Single"},
        FileValueCase{"colour", "BackColor", QVariant::fromValue<quint32>(0xC0C0C0), "&H00C0C0C0&"},
        FileValueCase{"system_colour", "BackColor", QVariant::fromValue<quint32>(0x8000000F),
                      "&H8000000F&"},
        FileValueCase{"single_fraction", "Left", 5647.5, "5647.5"},
        FileValueCase{"text_with_quotes", "Caption", QStringLiteral("a \"b\""), "\"a \"\"b\"\"\""}),
    [](const auto &row) { return std::string(row.param.name); });

// --- Forms and their components ------------------------------------------------

TEST(Form, keepsClientAreaAndScaleInStepWithItsSize)
{
    // A new form starts with a client area that goes with its size, and each change below has to
    // move the matching client value along.
    auto form = Component::newForm(QStringLiteral("Form1"));
    form->setProperty(*form->form(), u"height", 4980);
    form->setProperty(*form->form(), u"width", 4065);
    form->setProperty(*form->form(), u"left", 5647.5);
    // The frame takes 405 from the height and 120 from the width, so 4980 gives 4575 and 4065
    // gives 3945. The client area starts 60 to the right of the outer edge: 5647.5 gives 5707.5.
    // These values are held as file text, hence the string comparison.
    EXPECT_EQ(form->form()->property(u"ClientHeight"), QStringLiteral("4575"));
    EXPECT_EQ(form->form()->property(u"ScaleHeight"), QStringLiteral("4575"));
    EXPECT_EQ(form->form()->property(u"ClientWidth"), QStringLiteral("3945"));
    EXPECT_EQ(form->form()->property(u"ClientLeft"), QStringLiteral("5707.5"));
}

TEST(Form, withOnlyAClientAreaHasTheOuterSizeThatGoesWithIt)
{
    // The text has no Height, Width, Left or Top, so the outer values have to be worked out from
    // the client area when the file is read.
    const auto read = componentfile::parse(Component::Kind::Form,
                                           QStringLiteral("VERSION 5.00\r\nBegin VB.Form Form1 \r\n"
                                                          "   ClientHeight    =   3195\r\n"
                                                          "   ClientLeft      =   60\r\n"
                                                          "   ClientTop       =   345\r\n"
                                                          "   ClientWidth     =   4680\r\n"
                                                          "End\r\n"),
                                           {});
    ASSERT_TRUE(read.component);
    Component &c = *read.component;
    // The frame sizes are applied the other way round here: 3195 + 405 = 3600 for the height, and
    // 60 - 60 = 0 for the left edge.
    EXPECT_EQ(c.form()->property(u"Height"), 3600.0);
    EXPECT_EQ(c.form()->property(u"Left"), 0.0);
    c.setProperty(*c.form(), u"Height", 4005);
    // Once the outer height exists, changes run forward again: 4005 - 405 = 3600.
    EXPECT_EQ(c.form()->property(u"ClientHeight"), QStringLiteral("3600"));
}

TEST(Form, namesControlsByClassAndRenamesItsFile)
{
    auto form = Component::newForm(QStringLiteral("Form1"));
    // Class names are looked up without regard to case; the button below is asked for in capitals.
    const ClassInfo &label = *classes::control(u"label");
    EXPECT_EQ(form->addControl(label)->name(), QStringLiteral("Label1"));
    // The name comes from the class's prefix, which can differ from the class name: a
    // CommandButton becomes Command1. Each prefix is numbered on its own, so the button does not
    // use up a number of the labels.
    EXPECT_EQ(form->addControl(*classes::control(u"COMMANDBUTTON"))->name(),
              QStringLiteral("Command1"));
    EXPECT_EQ(form->addControl(label)->name(), QStringLiteral("Label2"));
    EXPECT_EQ(form->controls().size(), 3u);
    EXPECT_EQ(form->controls()[1]->className(), QStringLiteral("CommandButton"));

    // The form's Name is also the component's name. It stands in two places of the file, the Begin
    // line and the VB_Name attribute, and both have to follow the rename.
    form->setProperty(*form->form(), u"Name", QStringLiteral("frmAbout"));
    EXPECT_EQ(form->name(), QStringLiteral("frmAbout"));
    const QString text = componentfile::format(*form);
    EXPECT_TRUE(text.contains(QStringLiteral("Begin VB.Form frmAbout \r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Attribute VB_Name = \"frmAbout\"\r\n")));
}

// --- Sizes and places at and over the limits of a single ----------------------

// A form whose file gives its client area far out, as another tool may write it.
const char *const farForm = "VERSION 4.00\r\n"
                            "Begin VB.Form Form1 \r\n"
                            "   ClientHeight    =   3E+38\r\n"
                            "   ClientLeft      =   -3E+38\r\n"
                            "   ClientTop       =   3E+38\r\n"
                            "   ClientWidth     =   3E+38\r\n"
                            "   Height          =   -3E+38\r\n"
                            "   Left            =   3E+38\r\n"
                            "   ScaleHeight     =   3E+38\r\n"
                            "   ScaleWidth      =   3E+38\r\n"
                            "   Top             =   -3E+38\r\n"
                            "   Width           =   -3E+38\r\n"
                            "End\r\n"
                            "Attribute VB_Name = \"Form1\"\r\n";

// One attempt to set a size or place, after optional earlier ones that lead the form to the state
// of interest.
struct LimitCase
{
    const char *name;
    // Names a whole form file as text, since farForm's mix of far-out outer and client values
    // cannot come from a new form.
    const char *formFile;  // null: a new form
    const char *className; // "form" or a control class
    const char *property;
    // The order matters, because each value shifts the client area from where the one before it
    // left it.
    std::vector<double> before; // set first, each accepted
    double value;
    bool accepted; // else E380
};

// Keeps no state; the form is made in the test from the row.
class SingleLimits : public testing::TestWithParam<LimitCase>
{
};

// Every number the form's file holds, by property name.
std::map<QString, double> numbersOf(const Component &form)
{
    // The key is the object's name, a dot and the property's name. Objects that share both would
    // overwrite each other, which is enough for a check that every number kept in the map is
    // finite.
    std::map<QString, double> numbers;
    std::vector<DesignObject *> all;
    form.form()->collect(all);
    for (const DesignObject *o : all)
        for (const PropertyEntry &e : o->entries())
            if (!e.name.isEmpty()) {
                // Texts, such as a caption that is no number, fail the conversion and are left
                // out. An infinite value that converts stays in and is caught by the caller.
                bool ok = false;
                const double v = o->property(e.name).toDouble(&ok);
                if (ok)
                    numbers[o->name() + u'.' + e.name] = v;
            }
    return numbers;
}

// A size or place is refused when it, or a value derived from it such as the client area, would
// not fit a single. Each row tries one value and then, whether it was accepted or not, formats the
// form, reads it back and formats it again, so a state that cannot be saved and reopened shows up
// in either case.
TEST_P(SingleLimits, areRefusedWhenAnythingWouldOverflowAndTheSavedFormReadsBack)
{
    const LimitCase &c = GetParam();
    std::unique_ptr<Component> form;
    if (c.formFile) {
        form = componentfile::parse(Component::Kind::Form, QString::fromLatin1(c.formFile), {})
                   .component;
    } else {
        form = Component::newForm(QStringLiteral("Form1"));
    }
    // Covers both ways of making the form; farForm in particular has to be readable at all before
    // its limits can be tried.
    ASSERT_TRUE(form);
    DesignObject *object = form->form();
    if (QString::fromLatin1(c.className) != u"form")
        object = form->addControl(*classes::control(QString::fromLatin1(c.className)));
    const QString property = QString::fromLatin1(c.property);
    for (const double v : c.before)
        EXPECT_NO_VB_ERROR(form->setProperty(*object, property, v)) << v;
    // Taken after the earlier values were set and before the one under test, so that a refusal can
    // be shown to have changed nothing.
    const QString saved = componentfile::format(*form);
    if (c.accepted) {
        EXPECT_NO_VB_ERROR(form->setProperty(*object, property, c.value));
        // The value is kept with the precision of a single, so the expected number is rounded the
        // same way: 3.4e38 is compared as the nearest float, widened back to a double.
        EXPECT_EQ(object->property(property).toDouble(),
                  static_cast<double>(static_cast<float>(c.value)));
    } else {
        EXPECT_VB_ERROR(form->setProperty(*object, property, c.value), 380);
        // Refused before anything was stored.
        EXPECT_EQ(componentfile::format(*form), saved);
    }
    const QString text = componentfile::format(*form);
    // Searches the whole file without regard to case, so no object name or caption used in these
    // rows may contain the letters "inf".
    EXPECT_FALSE(text.contains(QStringLiteral("inf"), Qt::CaseInsensitive)) << qPrintable(text);
    const auto read = componentfile::parse(Component::Kind::Form, text, {});
    ASSERT_TRUE(read.component) << qPrintable(read.error);
    // The text search above finds an infinity by its spelling; this finds digits that become
    // infinite when read.
    for (const auto &[name, v] : numbersOf(*read.component))
        EXPECT_TRUE(std::isfinite(v)) << qPrintable(name);
    // Reading and writing again must give the same text, or a form would drift with each save.
    EXPECT_EQ(componentfile::format(*read.component), text);
}

// The largest finite single, about 3.4028e38, held as a double so that the table can give it
// exactly.
constexpr double most = std::numeric_limits<float>::max();
// An ordinary number for a double but beyond any single, so a refusal shows that the limit of the
// narrower type is applied.
constexpr double over = 3.5e38;

// The rows on farForm turn on the gap between outer and client values. Its Top is -3E+38 and its
// ClientTop 3E+38, a gap of 6E+38. Moving Top to -3.4e38 brings ClientTop to 2.6e38, which fits;
// moving it to 1170, harmless in itself, would bring ClientTop to about 6e38 and is refused. Lines
// have end points and no client area, so only the value itself counts there.
INSTANTIATE_TEST_SUITE_P(
    Objects, SingleLimits,
    testing::Values(
        LimitCase{"form_height_at_the_limit", nullptr, "form", "Height", {}, most, true},
        LimitCase{"form_height_3_4E38", nullptr, "form", "Height", {}, 3.4e38, true},
        LimitCase{"form_height_below", nullptr, "form", "Height", {}, -most, true},
        LimitCase{"form_height_over", nullptr, "form", "Height", {}, over, false},
        LimitCase{"form_width_at_the_limit", nullptr, "form", "Width", {}, most, true},
        LimitCase{"form_width_over_below", nullptr, "form", "Width", {}, -over, false},
        LimitCase{"form_left_at_the_limit", nullptr, "form", "Left", {}, most, true},
        LimitCase{"form_left_3_4E38_below", nullptr, "form", "Left", {}, -3.4e38, true},
        // The client area, kept in seven digits, is then a little beyond
        // the lowest single.
        LimitCase{
            "form_left_from_one_end_to_the_other", nullptr, "form", "Left", {most}, -most, false},
        LimitCase{"form_left_3_4E38_and_back", nullptr, "form", "Left", {3.4e38}, -3.4e38, true},
        LimitCase{"form_top_at_the_limit_below", nullptr, "form", "Top", {}, -most, true},
        LimitCase{"form_top_over", nullptr, "form", "Top", {}, over, false},
        LimitCase{
            "far_form_height_client_would_overflow", farForm, "form", "Height", {}, 3e38, false},
        LimitCase{
            "far_form_width_client_would_overflow", farForm, "form", "Width", {}, 3e38, false},
        LimitCase{"far_form_left_client_would_overflow", farForm, "form", "Left", {}, -3e38, false},
        LimitCase{"far_form_top_client_would_overflow", farForm, "form", "Top", {}, 3e38, false},
        LimitCase{"far_form_height_client_shrinks_to_nothing",
                  farForm,
                  "form",
                  "Height",
                  {},
                  -most,
                  true},
        LimitCase{"far_form_top_further_out", farForm, "form", "Top", {}, -3.4e38, true},
        LimitCase{"far_form_top_back_near_would_overflow", farForm, "form", "Top", {}, 1170, false},
        LimitCase{"label_left_at_the_limit", nullptr, "label", "Left", {}, most, true},
        LimitCase{"label_top_below", nullptr, "label", "Top", {}, -most, true},
        LimitCase{"label_width_over", nullptr, "label", "Width", {}, over, false},
        LimitCase{"label_height_at_the_limit_then_below",
                  nullptr,
                  "label",
                  "Height",
                  {most},
                  -most,
                  true},
        LimitCase{"button_height_over_below", nullptr, "commandbutton", "Height", {}, -over, false},
        LimitCase{"line_x1_at_the_limit", nullptr, "line", "X1", {}, most, true},
        LimitCase{"line_y1_below", nullptr, "line", "Y1", {}, -most, true},
        LimitCase{"line_x2_over", nullptr, "line", "X2", {}, 1e39, false},
        LimitCase{"line_y2_over_below", nullptr, "line", "Y2", {}, -over, false}),
    [](const auto &row) { return std::string(row.param.name); });

// A form read from a file, with gaps in its numbering and names in any case.
std::unique_ptr<Component> formWithGaps()
{
    // The controls are listed with a frame before what it holds: Label1, Frame1, LABEL3, Label4,
    // Label4, Label08. The tests rely on this order when they pick a control by index. Two
    // controls share a name here, which setProperty would refuse but a file may contain.
    const QString text = QStringLiteral("VERSION 4.00\r\n"
                                        "Begin VB.Form Label6 \r\n"
                                        "   Begin VB.Label Label1 \r\n"
                                        "   End\r\n"
                                        "   Begin VB.Frame Frame1 \r\n"
                                        "      Begin VB.Label LABEL3 \r\n"
                                        "      End\r\n"
                                        "   End\r\n"
                                        "   Begin VB.Label Label4 \r\n"
                                        "   End\r\n"
                                        "   Begin VB.Label Label4 \r\n"
                                        "   End\r\n"
                                        "   Begin VB.Label Label08 \r\n"
                                        "   End\r\n"
                                        "End\r\n"
                                        "Attribute VB_Name = \"Label6\"\r\n");
    return componentfile::parse(Component::Kind::Form, text, {}).component;
}

// The name the host has always given: the lowest number from 1 whose name
// no object on the form bears, in any case, the form itself included.
QString lowestUnused(const Component &form, const QString &prefix)
{
    // Ends because a form has finitely many names. It is the slow and plain way to the answer,
    // meant to check the model's own choice and so written without its help.
    for (int n = 1;; ++n) {
        const QString name = prefix + QString::number(n);
        bool taken = form.form()->name().compare(name, Qt::CaseInsensitive) == 0;
        for (const DesignObject *o : form.controls())
            taken = taken || o->name().compare(name, Qt::CaseInsensitive) == 0;
        if (!taken)
            return name;
    }
}

TEST(Form, newControlsTakeTheLowestFreeNumberAcrossGapsAndRenames)
{
    auto form = formWithGaps();
    ASSERT_TRUE(form);
    // Valid as long as the class table lives, so one reference serves all the additions below.
    const ClassInfo &label = *classes::control(u"label");
    // Each call changes the form: the name it returns is taken from then on, which is why equal
    // calls give different results.
    const auto add = [&] { return form->addControl(label)->name(); };
    // Label2 is free, LABEL3 and Label4 (twice) are taken, Label6 is the
    // form's name and Label08 is no number of the host's spelling.
    EXPECT_EQ(add(), QStringLiteral("Label2"));
    EXPECT_EQ(add(), QStringLiteral("Label5"));
    // 6 is passed over because the form itself is called Label6.
    EXPECT_EQ(add(), QStringLiteral("Label7"));
    EXPECT_EQ(add(), QStringLiteral("Label8"));

    // A renamed control frees its name; one of two that share a name does not.
    DesignObject *first = form->controls().front();
    // Renaming the first control, Label1, frees the number 1.
    form->setProperty(*first, u"Name", QStringLiteral("lblTitle"));
    // Index 3 is the first of the two controls called Label4. The other still bears the name, so 4
    // stays taken.
    form->setProperty(*form->controls()[3], u"Name", QStringLiteral("lblOther"));
    EXPECT_EQ(add(), QStringLiteral("Label1"));
    // After Label1 is used again, the numbers 2 to 8 are all held by controls or by the form, so
    // the next one is 9.
    EXPECT_EQ(add(), QStringLiteral("Label9"));
    // A control renamed to a free number takes it; the form renamed away
    // frees its own.
    form->setProperty(*first, u"Name", QStringLiteral("label10"));
    // With the form renamed, 6 is the lowest gap. The addition after it goes to 11, since 7, 8 and
    // 9 are in use and the first control is now label10.
    form->setProperty(*form->form(), u"Name", QStringLiteral("frmMain"));
    EXPECT_EQ(add(), QStringLiteral("Label6"));
    EXPECT_EQ(add(), QStringLiteral("Label11"));
    // A change of case only keeps the name taken.
    form->setProperty(*first, u"Name", QStringLiteral("LABEL10"));
    // Renaming label10 to LABEL10 must not count as giving up one name and losing it: 10 is still
    // taken, 11 was just used, and 12 follows.
    EXPECT_EQ(add(), QStringLiteral("Label12"));
    // Frame1 came from the file, so the count for another prefix starts from what the file already
    // holds.
    EXPECT_EQ(form->addControl(*classes::control(u"frame"))->name(), QStringLiteral("Frame2"));
    // Names are compared without case, so "label2" clashes with Label2, the first control added
    // above.
    EXPECT_VB_ERROR(form->setProperty(*first, u"Name", QStringLiteral("label2")), 380);
}

TEST(Form, newControlsAreNamedAsTheLowestFreeNumberWhateverWasRenamed)
{
    // Adds, renames of controls and of the form, in an order of its own,
    // each add checked against every name on the form.
    auto form = formWithGaps();
    ASSERT_TRUE(form);
    // Three classes with different prefixes, so that their numbers have to be tracked apart on one
    // form.
    const std::vector<const ClassInfo *> classesUsed = {
        classes::control(u"label"), classes::control(u"commandbutton"), classes::control(u"line")};
    // Fixed, so that a step which fails can be reached again on the next run.
    std::uint32_t seed = 12345;
    const auto next = [&](std::uint32_t below) {
        // Relies on unsigned arithmetic wrapping at 32 bits.
        seed = seed * 1103515245u + 12345u;
        // Drops the lowest eight bits, which repeat after short periods in a generator of this
        // kind, and gives a number from 0 to below - 1. The argument must not be 0.
        return (seed >> 8) % below;
    };
    for (int step = 0; step < 600; ++step) {
        // A list of its own for this step; controls added later are picked up when the next step
        // asks again.
        const auto controls = form->controls();
        const ClassInfo &info = *classesUsed[next(3)];
        // About two steps in three add a control; the rest rename something. An empty form could
        // offer no control to rename, so it adds as well.
        if (next(3) != 0 || controls.empty()) {
            // Worked out before the addition, as the new control would otherwise count as holding
            // the name.
            const QString expected = lowestUnused(*form, info.namePrefix);
            ASSERT_EQ(form->addControl(info)->name(), expected) << "step " << step;
            continue;
        }
        // Half of the names use a class prefix and so get in the way of later numbering; the
        // others start with x and free a number without taking another. Numbers from 1 to 40 are
        // few enough for clashes to occur.
        const QString name =
            (next(2) != 0 ? info.namePrefix : QStringLiteral("x")) + QString::number(next(40) + 1);
        // One rename in eight goes to the form, whose name also blocks a number.
        DesignObject &object = next(8) == 0
                                   ? *form->form()
                                   : *controls[next(static_cast<std::uint32_t>(controls.size()))];
        // A clash is an expected outcome here. The next addition shows whether the refused rename
        // left the bookkeeping as it was.
        try {
            form->setProperty(object, u"Name", name);
        } catch (const zandle::VbError &) {
            // Taken: nothing changed.
        }
    }
}

TEST(Form, fontItemsStartFromTheFormsFont)
{
    auto form = Component::newForm(QStringLiteral("Form1"));
    DesignObject *label = form->addControl(*classes::control(u"label"));
    // The first item set gives the label a font of its own, started from the form's; the items not
    // set keep the form's values, as the bold check below shows.
    form->setFontItem(*label, u"name", QStringLiteral("Times New Roman"));
    form->setFontItem(*label, u"size", QVariant::fromValue<short>(28));
    EXPECT_EQ(label->font().name, QStringLiteral("Times New Roman"));
    EXPECT_EQ(label->font().size, 28.0);
    EXPECT_TRUE(label->font().bold()); // the form's default font is bold
    // An item that fonts do not have is 438, while a known item with an impossible value, such as
    // size 0, is 380.
    EXPECT_VB_ERROR(form->setFontItem(*label, u"colour", 1), 438);
    EXPECT_VB_ERROR(form->setFontItem(*label, u"size", 0), 380);
    // A name is one quoted line of the form file: a line break would split it.
    for (const char *name : {"Times\nNew Roman", "Times\r\nBegin VB.Label Evil", "Arial\r"})
        EXPECT_VB_ERROR(form->setFontItem(*label, u"name", QString::fromLatin1(name)), 380) << name;
    // The refused names left the earlier one in place.
    EXPECT_EQ(label->font().name, QStringLiteral("Times New Roman"));
    // A line draws no text and has no font, so even a sound size is refused, with 438 for the
    // missing property.
    DesignObject *line = form->addControl(*classes::control(u"line"));
    EXPECT_VB_ERROR(form->setFontItem(*line, u"size", 10), 438);
}

// The form an About box generator builds, call by call, as the host writes it.
TEST(FormFile, builtFormMatchesGoldenFile)
{
    // The values are sent in the types and the order a caller over the bus would use, many as
    // 16-bit integers. None of this may show in the file, which has to match byte for byte.
    auto form = Component::newForm(QStringLiteral("Form1"));
    DesignObject &f = *form->form();
    form->setProperty(f, u"backcolor", 12632256);
    form->setProperty(f, u"borderstyle", QVariant::fromValue<short>(1));
    form->setProperty(f, u"caption", QStringLiteral("My App Name"));
    form->setProperty(f, u"controlbox", false);
    form->setProperty(f, u"height", QVariant::fromValue<short>(4980));
    form->setProperty(f, u"width", QVariant::fromValue<short>(4065));
    form->setProperty(f, u"top", 3270.0);
    form->setProperty(f, u"left", 5647.5);
    form->setProperty(f, u"maxbutton", false);
    form->setProperty(f, u"minbutton", false);
    // Controls are written in the order they are added, so label, line and button must be created
    // in this order to match the file.
    DesignObject *label = form->addControl(*classes::control(u"label"));
    form->setProperty(*label, u"backstyle", QVariant::fromValue<short>(0));
    form->setProperty(*label, u"height", QVariant::fromValue<short>(495));
    form->setProperty(*label, u"width", QVariant::fromValue<short>(3495));
    form->setProperty(*label, u"top", QVariant::fromValue<short>(240));
    form->setProperty(*label, u"left", QVariant::fromValue<short>(240));
    // These two calls give the label its own font block; the form's font is left as it is.
    form->setFontItem(*label, u"name", QStringLiteral("Times New Roman"));
    form->setFontItem(*label, u"size", QVariant::fromValue<short>(28));
    form->setProperty(*label, u"forecolor", 0);
    form->setProperty(*label, u"alignment", QVariant::fromValue<short>(2));
    form->setProperty(*label, u"caption", QStringLiteral("The Zandle"));
    DesignObject *line = form->addControl(*classes::control(u"line"));
    form->setProperty(*line, u"X1", QVariant::fromValue<short>(120));
    form->setProperty(*line, u"Y1", QVariant::fromValue<short>(1800));
    form->setProperty(*line, u"X2", QVariant::fromValue<short>(3855));
    form->setProperty(*line, u"Y2", QVariant::fromValue<short>(1800));
    form->setProperty(*line, u"borderwidth", QVariant::fromValue<short>(3));
    DesignObject *button = form->addControl(*classes::control(u"commandbutton"));
    form->setProperty(*button, u"left", QVariant::fromValue<short>(3240));
    form->setProperty(*button, u"top", QVariant::fromValue<short>(4080));
    form->setProperty(*button, u"width", QVariant::fromValue<short>(495));
    form->setProperty(*button, u"height", QVariant::fromValue<short>(375));
    form->setProperty(*button, u"caption", QStringLiteral("OK"));

    // Compared as bytes, so the line ends and the ANSI encoding are checked along with the text.
    EXPECT_EQ(ansiBytes(componentfile::format(*form)),
              bytesOf(dataDir + QStringLiteral("/About.frm")));
}

TEST(FormFile, roundTripKeepsEveryByte)
{
    // One file of each kind, as forms and modules have different headers.
    for (const auto &[name, kind] : {std::pair{"frmMain.frm", Component::Kind::Form},
                                     std::pair{"Tools.bas", Component::Kind::Module}}) {
        const QByteArray bytes = bytesOf(dataDir + u'/' + QString::fromLatin1(name));
        // A missing sample would read as empty; stopping here names the file instead of leaving a
        // puzzling mismatch.
        ASSERT_FALSE(bytes.isEmpty()) << name;
        const auto read = componentfile::parse(kind, ansiText(bytes), QStringLiteral("Fallback"));
        ASSERT_TRUE(read.component) << qPrintable(read.error);
        // Nothing was changed between reading and writing, so even spacing and lines the model
        // does not understand have to come back as they were.
        EXPECT_EQ(ansiBytes(componentfile::format(*read.component)), bytes) << name;
    }
}

TEST(FormFile, readsWhatItKnowsAndKeepsTheRest)
{
    const auto read = componentfile::parse(
        Component::Kind::Form, ansiText(bytesOf(dataDir + QStringLiteral("/frmMain.frm"))), {});
    ASSERT_TRUE(read.component);
    Component &c = *read.component;
    EXPECT_EQ(c.name(), QStringLiteral("frmMain"));
    // The accented letter and the euro sign show that the bytes went through the ANSI conversion,
    // and the doubled quotes of the file are single again.
    EXPECT_EQ(c.form()->property(u"Caption"), QStringLiteral("Caf\u00e9 \u20ac \"Shop\""));
    // Icon refers to a companion file and is kept as its raw text, quotes and offset included.
    EXPECT_EQ(c.form()->property(u"Icon"), QStringLiteral("\"frmMain.frx\":0000"));
    EXPECT_TRUE(c.code().endsWith(QStringLiteral("End Sub"))); // no line end after the last line
    EXPECT_TRUE(c.code().contains(QChar(0xA0)));

    const auto controls = c.controls();
    ASSERT_EQ(controls.size(), 5u);
    // A control of a class the model does not describe is still listed, with the class name as
    // written in the file.
    EXPECT_EQ(controls[0]->className(), QStringLiteral("MSComDlg.CommonDialog"));
    EXPECT_EQ(controls[0]->property(u"Left"), QStringLiteral("120"));
    // Its properties can be read as file text but not set, since there is no class description to
    // check a value against.
    EXPECT_VB_ERROR(c.setProperty(*controls[0], u"Left", 240), 438);
    EXPECT_EQ(controls[2]->name(), QStringLiteral("chkGift"));
    // The list is flat even though the controls are nested; the parent pointer tells which frame a
    // control stands in.
    EXPECT_EQ(controls[2]->parent(), controls[1]);
    EXPECT_EQ(controls[2]->property(u"Caption"), QStringView(u"Gift \u0081wrap").toString());
    EXPECT_TRUE(controls[4]->font().italic);
    EXPECT_EQ(controls[4]->font().size, 27.75);
    // This control has no font of its own, so asking for it gives the form's.
    EXPECT_EQ(controls[2]->font().name, QStringLiteral("MS Sans Serif")); // from the form
}

TEST(FormFile, aChangeRewritesOnlyItsLine)
{
    const QString original = ansiText(bytesOf(dataDir + QStringLiteral("/frmMain.frm")));
    auto read = componentfile::parse(Component::Kind::Form, original, {});
    ASSERT_TRUE(read.component);
    Component &c = *read.component;
    // The new caption holds a letter beyond ASCII, so the comparison also covers text given by a
    // caller and not read from the file.
    c.setProperty(*c.controls()[4], u"caption", QStringLiteral("The Caf\u00e9"));
    QString expected = original;
    // The expected text is the original with this one caption exchanged. Any other line that was
    // reformatted would make the comparison fail.
    expected.replace(QStringLiteral("\"The Shop\""), QStringLiteral("\"The Caf\u00e9\""));
    EXPECT_EQ(componentfile::format(c), expected);
}

// A text that cannot be read as the given kind, with a part of the message it must produce.
struct BadFileCase
{
    const char *name;
    Component::Kind kind;
    const char *text;
    // Only a fragment, so the rest of the wording may change without touching the table.
    const char *error;
};

// Stateless; each row is parsed from memory and needs no folder.
class BadFiles : public testing::TestWithParam<BadFileCase>
{
};

// A refusal means no component at all and a reason in the error text, not a half-read form.
TEST_P(BadFiles, areRefusedWithAReason)
{
    const auto read =
        componentfile::parse(GetParam().kind, QString::fromLatin1(GetParam().text), {});
    EXPECT_FALSE(read.component);
    EXPECT_TRUE(read.error.contains(QString::fromLatin1(GetParam().error)))
        << qPrintable(read.error);
}

INSTANTIATE_TEST_SUITE_P(
    FormFile, BadFiles,
    testing::Values(
        BadFileCase{"no_begin", Component::Kind::Form, "VERSION 4.00\r\nSub X()\r\n",
                    "no Begin line"},
        BadFileCase{"begin_without_end", Component::Kind::Form,
                    "VERSION 4.00\r\nBegin VB.Form F \r\n   Begin VB.Label L \r\n   End\r\n",
                    "line 2"},
        BadFileCase{"block_without_end", Component::Kind::Form,
                    "Begin VB.Form F \r\n   BeginProperty Font \r\nEnd\r\n", "no EndProperty"}),
    [](const auto &row) { return std::string(row.param.name); });

// A form with its controls nested levels deep in frames; without End lines
// when ended is false.
QString nestedForm(int levels, bool ended)
{
    QString text = QStringLiteral("VERSION 4.00\r\nBegin VB.Form F \r\n");
    // Starts at 1 because the form is the first level: nestedForm(3, true) has the form, Frame1
    // and Frame2, closed by three End lines.
    for (int i = 1; i < levels; ++i)
        text += QStringLiteral("Begin VB.Frame Frame%1 \r\n").arg(i);
    if (ended)
        text += QStringLiteral("End\r\n").repeated(levels);
    return text + QStringLiteral("Attribute VB_Name = \"F\"\r\n");
}

TEST(FormFile, nestingIsBoundedSoThatNoFileExhaustsTheStack)
{
    // The very deep texts would need as many nested calls in a reader that recurses without a
    // limit. The third is one past the limit, which pins it exactly.
    const struct
    {
        const char *name;
        QString text;
    } refused[] = {{"twenty_thousand_nested_blocks", nestedForm(20000, true)},
                   {"twenty_thousand_begin_lines_without_end", nestedForm(20000, false)},
                   {"one_level_too_deep", nestedForm(65, true)}};
    for (const auto &row : refused) {
        const auto read = componentfile::parse(Component::Kind::Form, row.text, {});
        EXPECT_FALSE(read.component) << row.name;
        // The text without End lines must fail for its depth too, which shows that reading stops
        // at the limit and does not run on to the end to find the missing End.
        EXPECT_TRUE(read.error.contains(QStringLiteral("nested more than 64 levels deep")))
            << row.name << ": " << qPrintable(read.error);
    }

    // 64 levels is the deepest form that is accepted.
    const auto deepest = componentfile::parse(Component::Kind::Form, nestedForm(64, true), {});
    ASSERT_TRUE(deepest.component) << qPrintable(deepest.error);
    // One level is the form itself, which is not among its controls: 64 - 1 = 63.
    EXPECT_EQ(deepest.component->controls().size(), 63u);
    EXPECT_EQ(componentfile::format(*deepest.component), nestedForm(64, true));
}

// --- Project files ---------------------------------------------------------------

TEST(ProjectFile, saveAsElsewhereKeepsEveryFileByteForByte)
{
    // Two folders, so that what is written in the second cannot be mistaken for the files copied
    // to the first.
    QTemporaryDir from, to;
    auto opened = projectfile::open(copySample(from));
    ASSERT_TRUE(opened.project) << qPrintable(opened.error);
    EXPECT_TRUE(opened.warnings.isEmpty()) << qPrintable(opened.warnings.join(u'\n'));
    Project &p = *opened.project;
    EXPECT_EQ(p.name(), QStringLiteral("Shop"));
    ASSERT_EQ(p.components().size(), 2u);
    EXPECT_EQ(p.components()[1]->name(),
              QStringLiteral("modTools")); // Tools.BAS found as Tools.bas
    // Opening, even with a file found under another case, does not count as a change.
    EXPECT_FALSE(p.isModified());

    const auto saved = projectfile::save(p, to.filePath(QStringLiteral("Shop.vbp")),
                                         projectfile::SaveMode::SaveAs);
    ASSERT_TRUE(saved.error.isEmpty()) << qPrintable(saved.error);
    // Compared with the original samples and not with the copies, so a change made to the copies
    // would not hide a difference.
    for (const char *name : {"Shop.vbp", "frmMain.frm", "Tools.bas"})
        EXPECT_EQ(bytesOf(to.filePath(QString::fromLatin1(name))),
                  bytesOf(dataDir + u'/' + QString::fromLatin1(name)))
            << name;
    // After Save As the project belongs to the new place, and later saves go there.
    EXPECT_EQ(p.fileName(), to.filePath(QStringLiteral("Shop.vbp")));
}

TEST(ProjectFile, newProjectIsWrittenInTheHostsFormats)
{
    QTemporaryDir dir;
    Project p;
    // Code is held with LF in the model, whatever the file uses.
    p.addModule()->setCode(QStringLiteral("Sub Main()\nEnd Sub\n"));
    p.addForm();
    const auto saved = projectfile::save(p, dir.filePath(QStringLiteral("Project1.vbp")),
                                         projectfile::SaveMode::SaveAs);
    ASSERT_TRUE(saved.error.isEmpty()) << qPrintable(saved.error);
    // The lines follow the order in which the components were added, with the project's name after
    // them. A module's line gives its name and its file; a form's gives the file alone.
    EXPECT_EQ(bytesOf(dir.filePath(QStringLiteral("Project1.vbp"))),
              QByteArray("Module=Module1; Module1.bas\r\nForm=Form1.frm\r\nName=\"Project1\"\r\n"));
    // The LF of the model is written as CR LF, behind an attribute line that is not part of the
    // code.
    EXPECT_EQ(bytesOf(dir.filePath(QStringLiteral("Module1.bas"))),
              QByteArray("Attribute VB_Name = \"Module1\"\r\nSub Main()\r\nEnd Sub\r\n"));
    EXPECT_TRUE(bytesOf(dir.filePath(QStringLiteral("Form1.frm")))
                    .startsWith("VERSION 4.00\r\nBegin VB.Form Form1 \r\n"));
    EXPECT_FALSE(p.isModified());

    auto reopened = projectfile::open(dir.filePath(QStringLiteral("Project1.vbp")));
    ASSERT_TRUE(reopened.project);
    // The attribute line is taken off again and the line ends are back to LF, so the code equals
    // what was set.
    EXPECT_EQ(reopened.project->components()[0]->code(), QStringLiteral("Sub Main()\nEnd Sub\n"));
    EXPECT_EQ(reopened.project->components()[1]->form()->property(u"Caption"),
              QStringLiteral("Form1"));
}

TEST(ProjectFile, aFileOfSomethingElseIsNotOverwritten)
{
    QTemporaryDir dir;
    // Takes the file name the new module would get by default, with a content that has to survive.
    writeBytes(dir.filePath(QStringLiteral("Module1.bas")), "Attribute VB_Name = \"Other\"\r\n");
    Project p;
    p.addModule();
    const auto saved =
        projectfile::save(p, dir.filePath(QStringLiteral("P.vbp")), projectfile::SaveMode::SaveAs);
    ASSERT_TRUE(saved.error.isEmpty());
    EXPECT_EQ(bytesOf(dir.filePath(QStringLiteral("Module1.bas"))),
              QByteArray("Attribute VB_Name = \"Other\"\r\n"));
    // The number goes on the file name only. The module keeps the name Module1, as the project
    // line below shows.
    EXPECT_EQ(p.components()[0]->fileName(), dir.filePath(QStringLiteral("Module1_2.bas")));
    EXPECT_TRUE(bytesOf(dir.filePath(QStringLiteral("P.vbp")))
                    .startsWith("Module=Module1; Module1_2.bas\r\n"));
}

TEST(ProjectFile, aFailedSaveLeavesTheProjectUnsaved)
{
    QTemporaryDir dir;
    Project p;
    p.addModule();
    // The folder "missing" does not exist, so nothing can be written there.
    const auto saved = projectfile::save(p, dir.filePath(QStringLiteral("missing/P.vbp")),
                                         projectfile::SaveMode::SaveAs);
    EXPECT_FALSE(saved.error.isEmpty());
    // A failed save may not leave the project looking saved or tied to the path that failed, or
    // the user's changes could be dropped on closing.
    EXPECT_TRUE(p.isModified());
    EXPECT_TRUE(p.fileName().isEmpty());
}

TEST(ProjectFile, unreadableComponentsAreReportedAndTheirLinesKept)
{
    QTemporaryDir dir;
    // Three lines with three outcomes: a form that is not there, a module whose file does not end
    // in .bas, and a module that can be read.
    const QByteArray vbp =
        "Form=Gone.frm\r\nModule=Evil; ../../.profile\r\nModule=M; M.bas\r\nName=\"P\"\r\n";
    writeBytes(dir.filePath(QStringLiteral("P.vbp")), vbp);
    writeBytes(dir.filePath(QStringLiteral("M.bas")), "Attribute VB_Name = \"M\"\r\n");
    auto opened = projectfile::open(dir.filePath(QStringLiteral("P.vbp")));
    ASSERT_TRUE(opened.project);
    // One warning for each line that was passed over, in the order of the lines; a project that
    // opens with gaps is not an error.
    ASSERT_EQ(opened.warnings.size(), 2);
    EXPECT_TRUE(opened.warnings[0].contains(QStringLiteral("Gone.frm was not found")));
    EXPECT_TRUE(opened.warnings[1].contains(QStringLiteral("a .bas file is needed")));
    EXPECT_EQ(opened.project->components().size(), 1u);
    // Makes a real change, so that the save below has something to write.
    opened.project->components()[0]->setCode(QStringLiteral("' changed\n"));
    ASSERT_TRUE(
        projectfile::save(*opened.project, opened.project->fileName(), projectfile::SaveMode::Save)
            .error.isEmpty());
    // The lines of the unreadable components are written back as they stood, so opening and saving
    // on a machine that lacks a file does not remove it from the project.
    EXPECT_EQ(bytesOf(dir.filePath(QStringLiteral("P.vbp"))), vbp);
}

// Content that has to be refused although the file name ends in .vbp.
struct NotProjectCase
{
    const char *name;
    QByteArray bytes;
};

// Stateless; the test makes a fresh folder for each row.
class NotProjects : public testing::TestWithParam<NotProjectCase>
{
};

TEST_P(NotProjects, areRefusedWithAClearMessage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.vbp"));
    writeBytes(path, GetParam().bytes);
    const auto opened = projectfile::open(path);
    EXPECT_FALSE(opened.project);
    // The message gives the full path and is the same for every row, however the content went
    // wrong.
    EXPECT_EQ(opened.error, QStringLiteral("%1 is not a project file.").arg(path));
}

// The binary row begins with a proper Name line, so it is refused for what follows. Its length is
// given as 13, 10 for the line with its break and 3 for the bytes after it, because the array
// would otherwise end at the zero byte. The row with a section shows that lines of the form
// key=value are not enough.
INSTANTIATE_TEST_SUITE_P(
    ProjectFile, NotProjects,
    testing::Values(
        NotProjectCase{"empty", QByteArray()},
        NotProjectCase{"prose", QByteArray("Dear reader,\r\nthis is a letter.\r\n")},
        NotProjectCase{"ini_without_project_keys", QByteArray("[Add-Ins32]\r\nA.B=1\r\n")},
        NotProjectCase{"binary", QByteArray("Name=\"P\"\r\n\0\x01\x02", 13)},
        NotProjectCase{"form_file", QByteArray("VERSION 4.00\r\nBegin VB.Form Form1 \r\nEnd\r\n")}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(ProjectFile, missingFileIsNamedInTheMessage)
{
    const auto opened = projectfile::open(QStringLiteral("/nonexistent/P.vbp"));
    // A missing file has a message of its own, apart from the one for a file that is no project.
    EXPECT_EQ(opened.error, QStringLiteral("The project file /nonexistent/P.vbp was not found."));
}

// --- What a save writes: never two things to one file ---------------------------

TEST(ProjectFile, saveAsOverAComponentsFileIsRefusedAndWritesNothing)
{
    QTemporaryDir dir;
    auto opened = projectfile::open(copySample(dir));
    ASSERT_TRUE(opened.project);
    Project &p = *opened.project;
    // Gives the module a change that is not saved yet, so a save that went ahead in part would be
    // visible in Tools.bas.
    p.components()[1]->setCode(QStringLiteral("' edited\n"));
    // A second name for the module's file, with the ending of a project file, so the ending alone
    // does not give the clash away.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("Tools.bas")),
                            dir.filePath(QStringLiteral("Link.vbp"))));
    // Both contents are read before the attempts, as the edit lives in memory and must not have
    // reached the disk.
    const QByteArray tools = bytesOf(dir.filePath(QStringLiteral("Tools.bas")));
    const QByteArray form = bytesOf(dir.filePath(QStringLiteral("frmMain.frm")));

    // The same file by its plain name, by another spelling of the path and through a link, and the
    // form's file as well.
    for (const char *name : {"Tools.bas", "./Tools.bas", "frmMain.frm", "Link.vbp"}) {
        const auto saved = projectfile::save(p, dir.filePath(QString::fromLatin1(name)),
                                             projectfile::SaveMode::SaveAs);
        EXPECT_TRUE(
            saved.error.contains(QStringLiteral("the project file cannot be saved over it")))
            << name << ": " << qPrintable(saved.error);
        EXPECT_EQ(bytesOf(dir.filePath(QStringLiteral("Tools.bas"))), tools) << name;
        EXPECT_EQ(bytesOf(dir.filePath(QStringLiteral("frmMain.frm"))), form) << name;
        // A refusal leaves the edit unsaved and the project at its old path.
        EXPECT_TRUE(p.isModified()) << name;
        EXPECT_EQ(p.fileName(), dir.filePath(QStringLiteral("Shop.vbp"))) << name;
    }
    // The project's own file is not a clash, so the project can still be saved after the refusals.
    // The helper is meant here; the variable of that name ended with the loop.
    EXPECT_TRUE(saved(p, dir.filePath(QStringLiteral("Shop.vbp"))));
}

TEST(ProjectFile, aNewComponentIsNotSavedUnderTheProjectFilesName)
{
    QTemporaryDir dir;
    Project p;
    p.addModule()->setCode(QStringLiteral("Sub Main()\nEnd Sub\n"));
    // The very name the new module would take for its own file.
    const QString path = dir.filePath(QStringLiteral("Module1.bas"));
    const auto saved = projectfile::save(p, path, projectfile::SaveMode::SaveAs);
    ASSERT_TRUE(saved.error.isEmpty()) << qPrintable(saved.error);
    // The project file has the name first, so the module moves on to the next free one, even
    // though no such file was on disk before the save.
    EXPECT_EQ(p.components()[0]->fileName(), dir.filePath(QStringLiteral("Module1_2.bas")));
    EXPECT_TRUE(bytesOf(path).startsWith("Module=Module1; Module1_2.bas\r\n"));
    EXPECT_TRUE(bytesOf(dir.filePath(QStringLiteral("Module1_2.bas"))).contains("Sub Main()"));
}

// Two lines of a project file that name one file, however it is spelled, would
// back two components with it: the second line is reported and kept, and the
// one component's edits are saved.
struct SharedFileCase
{
    const char *name;
    const char *projectFile; // the project file's name
    const char *secondLine;
};

// Stateless; folder and files are made anew for each row, as the rows save into them.
class SharedFiles : public testing::TestWithParam<SharedFileCase>
{
};

// Opens a project with two lines for one file, edits the component that was loaded, saves, and
// checks that the edit is on disk and the project file unchanged.
TEST_P(SharedFiles, backOnlyOneComponentAndLoseNoEdit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(GetParam().projectFile));
    const QByteArray vbp =
        QByteArray("Module=A; A.bas\r\n") + GetParam().secondLine + "\r\nName=\"P\"\r\n";
    writeBytes(path, vbp);
    writeBytes(dir.filePath(QStringLiteral("A.bas")), "Attribute VB_Name = \"A\"\r\n");
    // Made for every row, though just one row refers to it.
    QFile::link(dir.filePath(QStringLiteral("A.bas")), dir.filePath(QStringLiteral("Link.bas")));
    // The row that goes through sub and back needs the folder to exist for its path to lead
    // anywhere.
    QDir(dir.path()).mkdir(QStringLiteral("sub"));

    auto opened = projectfile::open(path);
    ASSERT_TRUE(opened.project) << qPrintable(opened.error);
    Project &p = *opened.project;
    ASSERT_EQ(p.components().size(), 1u);
    ASSERT_EQ(opened.warnings.size(), 1);
    // The warning counts lines from 1, so it points at the added line and not at the first use of
    // the file.
    EXPECT_TRUE(opened.warnings[0].startsWith(QStringLiteral("Line 2 (")));
    EXPECT_TRUE(opened.warnings[0].contains(QStringLiteral(" is already the ")))
        << qPrintable(opened.warnings[0]);

    p.components()[0]->setCode(QStringLiteral("' the edit\n"));
    ASSERT_TRUE(saved(p, path));
    // The second line stays in the project file although it has no component.
    EXPECT_EQ(bytesOf(path), vbp);
    // With two components behind the file, the unedited one could have been written last and
    // undone the edit.
    EXPECT_EQ(bytesOf(dir.filePath(QStringLiteral("A.bas"))),
              QByteArray("Attribute VB_Name = \"A\"\r\n' the edit\r\n"));
}

// The row with a.bas differs from the test after it only in what is on disk: here A.bas is the one
// file that fits, so both lines mean it. In the last row the project file is called P.bas and
// names itself as a module.
INSTANTIATE_TEST_SUITE_P(
    ProjectFile, SharedFiles,
    testing::Values(SharedFileCase{"same_path", "P.vbp", "Module=B; A.bas"},
                    SharedFileCase{"dot_slash", "P.vbp", "Module=B; ./A.bas"},
                    SharedFileCase{"backslashes_and_dots", "P.vbp", "Module=B; sub\\..\\A.bas"},
                    SharedFileCase{"other_case_of_the_only_file", "P.vbp", "Module=B; a.bas"},
                    SharedFileCase{"a_link_to_it", "P.vbp", "Module=B; Link.bas"},
                    SharedFileCase{"the_project_file_itself", "P.bas", "Module=B; P.bas"}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(ProjectFile, filesWhoseNamesDifferInCaseAreTwoComponents)
{
    // Needs a file system that tells A.bas from a.bas; where it does not, the second file would
    // replace the first.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("P.vbp"));
    const QByteArray vbp = "Module=A; A.bas\r\nModule=B; a.bas\r\nName=\"P\"\r\n";
    writeBytes(path, vbp);
    writeBytes(dir.filePath(QStringLiteral("A.bas")), "Attribute VB_Name = \"A\"\r\n");
    writeBytes(dir.filePath(QStringLiteral("a.bas")), "Attribute VB_Name = \"B\"\r\n");
    auto opened = projectfile::open(path);
    ASSERT_TRUE(opened.project);
    // An exact match on disk wins over one that differs in case, so both lines find their own file
    // and nothing is reported.
    EXPECT_TRUE(opened.warnings.isEmpty()) << qPrintable(opened.warnings.join(u'\n'));
    Project &p = *opened.project;
    ASSERT_EQ(p.components().size(), 2u);
    p.components()[0]->setCode(QStringLiteral("' edit A\n"));
    p.components()[1]->setCode(QStringLiteral("' edit B\n"));
    ASSERT_TRUE(saved(p, path));
    EXPECT_EQ(bytesOf(path), vbp);
    // Different edits, so that a save which mixed up the two files would be seen.
    EXPECT_TRUE(bytesOf(dir.filePath(QStringLiteral("A.bas"))).endsWith("' edit A\r\n"));
    EXPECT_TRUE(bytesOf(dir.filePath(QStringLiteral("a.bas"))).endsWith("' edit B\r\n"));

    // Moved elsewhere, they get names that differ in more than case.
    QTemporaryDir other;
    ASSERT_TRUE(
        projectfile::save(p, other.filePath(QStringLiteral("P.vbp")), projectfile::SaveMode::SaveAs)
            .error.isEmpty());
    // The first component keeps its file name. For the second, a.bas would differ from it in case
    // alone, so it is named after the component, B.
    EXPECT_EQ(p.components()[0]->fileName(), other.filePath(QStringLiteral("A.bas")));
    EXPECT_EQ(p.components()[1]->fileName(), other.filePath(QStringLiteral("B.bas")));
}

TEST(ProjectFile, replacingAFileOtherThanTheProjectsOwnIsToldApart)
{
    QTemporaryDir dir;
    writeBytes(dir.filePath(QStringLiteral("notes.txt")), "mine\n");
    Project p;
    p.addModule();
    // An existing file that has nothing to do with the project counts as replaced.
    EXPECT_TRUE(projectfile::replacesOtherFile(p, dir.filePath(QStringLiteral("notes.txt"))));
    // Nothing is there yet, so nothing would be replaced.
    EXPECT_FALSE(projectfile::replacesOtherFile(p, dir.filePath(QStringLiteral("P.vbp"))));
    ASSERT_TRUE(saved(p, dir.filePath(QStringLiteral("P.vbp"))));
    // The same path as two lines up gives the same answer for another reason: the file now exists
    // but is the project's own.
    EXPECT_FALSE(projectfile::replacesOtherFile(p, dir.filePath(QStringLiteral("P.vbp"))));
    // Another spelling of the path is recognised as the same file.
    EXPECT_FALSE(projectfile::replacesOtherFile(p, dir.filePath(QStringLiteral("./P.vbp"))));
    // A component's file belongs to the project too, yet writing the project file over it would
    // destroy the module, so it counts as another file.
    EXPECT_TRUE(projectfile::replacesOtherFile(p, dir.filePath(QStringLiteral("Module1.bas"))));
}

TEST(ProjectFile, aComponentsNameNeverLeadsItsFileOutOfTheFolder)
{
    // The second folder is the target of the save, where both components must end up side by side.
    QTemporaryDir dir, other;
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    // Both files are called A.bas, in different folders. Saved into one folder they clash, which
    // forces a new name for the second, and that name is drawn from the component's own.
    writeBytes(dir.filePath(QStringLiteral("P.vbp")),
               "Module=A; A.bas\r\nModule=B; sub\\A.bas\r\nName=\"P\"\r\n");
    writeBytes(dir.filePath(QStringLiteral("A.bas")), "Attribute VB_Name = \"A\"\r\n");
    writeBytes(dir.filePath(QStringLiteral("sub/A.bas")),
               "Attribute VB_Name = \"../../escaped\"\r\n");
    auto opened = projectfile::open(dir.filePath(QStringLiteral("P.vbp")));
    ASSERT_TRUE(opened.project);
    Project &p = *opened.project;
    ASSERT_EQ(p.components().size(), 2u);
    ASSERT_TRUE(saved(p, other.filePath(QStringLiteral("P.vbp"))));
    // Compares the folder of each file with the target, so a file written further up or down would
    // be noticed.
    for (const auto &c : p.components())
        EXPECT_EQ(QFileInfo(c->fileName()).absolutePath(), other.path())
            << qPrintable(c->fileName());
    // Each of the six characters in "../../" becomes an underscore, which leaves a plain file
    // name.
    EXPECT_EQ(p.components()[1]->fileName(), other.filePath(QStringLiteral("______escaped.bas")));
}

TEST(ProjectFile, aNameLineAddedOnSaveGoesBeforeTheSections)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("P.vbp"));
    // There is no Name line, and a section follows the module. A line put at the very end would
    // belong to that section.
    writeBytes(path, "Module=M; M.bas\r\n[MS Transaction Server]\r\nAutoRefresh=1\r\n");
    writeBytes(dir.filePath(QStringLiteral("M.bas")), "Attribute VB_Name = \"M\"\r\n");
    auto opened = projectfile::open(path);
    ASSERT_TRUE(opened.project);
    // The added name is P, the same as the file's base name.
    const QByteArray expected =
        "Module=M; M.bas\r\nName=\"P\"\r\n[MS Transaction Server]\r\nAutoRefresh=1\r\n";
    ASSERT_TRUE(saved(*opened.project, path));
    EXPECT_EQ(bytesOf(path), expected);
    // Opened afresh, so that the second save starts from the text on disk and has to recognise the
    // added line as the project's name.
    auto reopened = projectfile::open(path);
    ASSERT_TRUE(reopened.project);
    ASSERT_TRUE(saved(*reopened.project, path));
    EXPECT_EQ(bytesOf(path), expected); // saved again, nothing grows
}

TEST(FormFile, aBeginLineWithoutItsClassIsWrittenBackReadableAsTheSameForm)
{
    // The Begin line gives neither class nor name, so the name can only come from the VB_Name
    // attribute.
    const auto read = componentfile::parse(
        Component::Kind::Form,
        QStringLiteral("VERSION 4.00\r\nBegin\r\nEnd\r\nAttribute VB_Name = \"frmA\"\r\n"), {});
    ASSERT_TRUE(read.component);
    const QString written = componentfile::format(*read.component);
    // Both gaps are filled on writing: the class becomes VB.Form and the name frmA.
    EXPECT_TRUE(written.startsWith(QStringLiteral("VERSION 4.00\r\nBegin VB.Form frmA \r\n")))
        << qPrintable(written);
    const auto again = componentfile::parse(Component::Kind::Form, written, {});
    ASSERT_TRUE(again.component);
    // The completed line is stable: reading and writing it once more changes nothing.
    EXPECT_EQ(componentfile::format(*again.component), written);
}
