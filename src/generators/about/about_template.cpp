// The About templates' settings and the steps that build one in the host.
#include "about_template.h"

namespace zandle::generators::about {

// The header's extern declarations give these constants external linkage; a const at namespace
// level would otherwise be private to this source file.
const QString TemplateRightsLine = QStringLiteral("Copyright (c) 2026");
const QString TemplateAuthorLine = QStringLiteral("By The Zandle's authors");
const QString TemplateContactLine = QStringLiteral("zandle@example.org");

namespace {

// Red sits in the low byte, green in the next and blue in the third: 16711680 is hex FF0000, pure
// blue, and 8421376 is hex 808000, half blue plus half green. Read with red in the high byte, they
// would come out as red and olive.
constexpr qint32 lightGrey = 12632256;
constexpr qint32 teal = 8421376;
constexpr qint32 blue = 16711680;
constexpr qint32 white = 16777215;
constexpr qint32 black = 0;

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

// The cast decides the type that the QVariant carries, since a plain int would be stored as 32
// bits. Values must fit -32768 to 32767; the largest passed here is the form's height, 4980.
QVariant n16(int value)
{
    return QVariant::fromValue(static_cast<qint16>(value));
}

QVariant colour(qint32 value)
{
    return QVariant::fromValue(value);
}

Setting property(const char *name, QVariant value)
{
    return {Setting::Kind::Property, s(name), std::move(value)};
}

Setting fontItem(const char *name, QVariant value)
{
    return {Setting::Kind::FontItem, s(name), std::move(value)};
}

const QString productName = QStringLiteral("The Zandle");

// Labels share one box of 3495 by 495 twips, so a caller picks just the corner. With left 240 the
// box ends at 3735, inside the form's 4065.
ControlSettings label(const QString &caption, int left, int top, int fontSize, qint32 foreColour)
{
    return {s("label"),
            {property("backstyle", n16(0)), property("height", n16(495)),
             property("width", n16(3495)), property("top", n16(top)), property("left", n16(left)),
             fontItem("name", QVariant(QStringLiteral("Times New Roman"))),
             fontItem("size", n16(fontSize)), property("forecolor", colour(foreColour)),
             property("alignment", n16(2)), property("caption", QVariant(caption))}};
}

// A button sets its font size only where the template gives one (0: none).
ControlSettings button(const char *caption, int left, int top, int width, int height,
                       int fontSize = 0)
{
    ControlSettings control{s("commandbutton"),
                            {property("left", n16(left)), property("top", n16(top)),
                             property("width", n16(width)), property("height", n16(height))}};
    // At 0 the size item is left out altogether, so no font call is made for that button. Template
    // 3's 24 adds a sixth setting, placed before the caption.
    if (fontSize > 0)
        control.settings.push_back(fontItem("size", n16(fontSize)));
    control.settings.push_back(property("caption", QVariant(s(caption))));
    return control;
}

ControlSettings line(int x1, int y1, int x2, int y2)
{
    return {s("line"),
            {property("X1", n16(x1)), property("Y1", n16(y1)), property("X2", n16(x2)),
             property("Y2", n16(y2)), property("borderwidth", n16(3))}};
}

std::vector<Setting> formSettings(qint32 backColour, double screenWidth, double screenHeight)
{
    // Single precision, unrounded: the form opens centred.
    const auto top = static_cast<float>((screenHeight - aboutFormHeight) / 2);
    // On a screen 15360 twips wide this is (15360 - 4065) / 2 = 5647.5, whose half n16 would drop.
    // A screen smaller than the form gives a negative place.
    const auto left = static_cast<float>((screenWidth - aboutFormWidth) / 2);
    return {property("backcolor", colour(backColour)),
            property("borderstyle", n16(1)),
            property("caption", QVariant(QStringLiteral("My App Name"))),
            property("controlbox", QVariant(false)),
            property("height", n16(static_cast<int>(aboutFormHeight))),
            property("width", n16(static_cast<int>(aboutFormWidth))),
            property("top", QVariant::fromValue(top)),
            property("left", QVariant::fromValue(left)),
            property("maxbutton", QVariant(false)),
            property("minbutton", QVariant(false))};
}

} // namespace

// The centring is worked out here and stored in the result, so a template fits the screen size it
// was made with and has to be made anew when that size changes.
AboutTemplate aboutTemplate(int number, double screenWidthTwips, double screenHeightTwips)
{
    switch (number) {
    case 1:
        return {formSettings(lightGrey, screenWidthTwips, screenHeightTwips),
                {label(productName, 240, 240, 28, black),
                 label(QStringLiteral("Demo Version"), 240, 1080, 14, black),
                 line(120, 1800, 3855, 1800), label(TemplateRightsLine, 240, 2040, 14, blue),
                 label(TemplateContactLine, 240, 2880, 14, blue),
                 label(TemplateAuthorLine, 240, 3720, 14, blue),
                 button("OK", 3240, 4080, 495, 375)}};
    case 2:
        // The title's shadow first, the white title over it.
        return {formSettings(teal, screenWidthTwips, screenHeightTwips),
                {label(productName, 270, 270, 28, black), label(productName, 240, 240, 28, white),
                 line(120, 1000, 3855, 1000),
                 label(QStringLiteral("Demo Version"), 240, 1320, 14, black),
                 line(120, 1920, 3855, 1920), label(TemplateRightsLine, 240, 2190, 14, blue),
                 label(TemplateAuthorLine, 240, 2880, 14, blue),
                 button("More", 240, 3960, 1215, 495), button("OK", 2520, 3960, 1215, 495)}};
    // As in template 2, the shadow lies 30 twips right of and below the title (270 against 240)
    // and comes before it in the list.
    case 3:
        return {formSettings(lightGrey, screenWidthTwips, screenHeightTwips),
                {label(productName, 270, 270, 28, black), label(productName, 240, 240, 28, white),
                 label(QStringLiteral("Evaluation Version"), 240, 960, 14, blue),
                 button("Register", 480, 1680, 3015, 975, 24), line(120, 3120, 3855, 3120),
                 label(TemplateRightsLine, 240, 3360, 14, blue),
                 label(TemplateAuthorLine, 240, 3960, 14, blue)}};
    // TemplateBuild does not treat an empty template as an error: it would still add a form, then
    // set nothing on it. Callers therefore keep the number within 1 to 3.
    default:
        return {};
    }
}

QString noFormsMessage()
{
    return QStringLiteral("This host has no forms, so no About box can be added to its project.");
}

TemplateBuild::TemplateBuild(AboutTemplate aboutTemplate, HostFormBuilder &builder)
    : m_template(std::move(aboutTemplate)), m_builder(builder)
{
}

// Queues the calls without making them. Template 1 gives 79 steps: the form, its 10 settings, five
// labels of 11 steps each, a line and a button of 6 each, and the release.
void TemplateBuild::addSteps(StepRunner &steps)
{
    // Without a form no later step has anything to work on, so the run ends here, including steps
    // the caller queued after these.
    steps.stepOrEnd([this] {
        m_form = m_builder.AddFormToActiveProject();
        if (!m_form.isEmpty())
            return Flow::Next;
        if (m_noForms)
            m_noForms();
        return Flow::End;
    });
    // The lambdas refer to elements inside m_template, not to copies, so the template must stay
    // unchanged and this object alive until the steps have run.
    for (const Setting &setting : m_template.form)
        steps.step(
            [this, &setting] { m_builder.SetFormProperty(m_form, setting.name, setting.value); });
    for (const ControlSettings &control : m_template.controls) {
        // The old reference is cleared before the call. If AddControl raises and the user ignores
        // it, the settings that follow then meet an empty control instead of overwriting the
        // previous one.
        steps.step([this, &control] {
            m_control = {};
            m_control = m_builder.AddControl(m_form, control.className);
        });
        for (const Setting &setting : control.settings)
            steps.step([this, &setting] {
                // m_control is read when the step runs, so it is the control made by the nearest
                // creation step before it.
                if (setting.kind == Setting::Kind::FontItem)
                    m_builder.SetFontItem(m_control, setting.name, setting.value);
                else
                    m_builder.SetControlProperty(m_control, setting.name, setting.value);
            });
    }
    // The references are let go; the host keeps the form in its project.
    steps.step([this] {
        m_control = {};
        m_form = {};
    });
}

} // namespace zandle::generators::about
