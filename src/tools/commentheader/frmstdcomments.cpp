// The comment header window's controls, defaults and buttons.
#include "frmstdcomments.h"

#include "comment_header.h"
#include "host/codeinsertion.h"
#include "shell/handlerguard.h"
#include "shell/messagestyles.h"
#include "shell/textbox.h"
#include "shell/toolcontext.h"
#include "shell/windowkeys.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>

namespace zandle::tools {

namespace {

constexpr int noBlankStyle =
    msgBoxStyleValue({.buttons = MsgBoxButtons::OK, .icon = MsgBoxIcon::Question});
constexpr int refusalStyle =
    msgBoxStyleValue({.buttons = MsgBoxButtons::OK, .icon = MsgBoxIcon::Exclamation});
// Stops the build if the composed styles ever stop matching the numbers expected here.
static_assert(noBlankStyle == 32 && refusalStyle == 48);

const QString placeText = QStringLiteral(" ocurred in the Standard Comment Header module");

// The clock is read once, so date and time belong to the same moment even around midnight.
QString nowText()
{
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    return locale.toString(now.date(), QLocale::LongFormat) + QLatin1String(" at ") +
           locale.toString(now.time(), QLocale::ShortFormat);
}

// Gives back the control in its own type, so creating, naming and assigning it fit in one
// expression.
template <typename Control> Control *named(Control *control, const char *name)
{
    control->setObjectName(QLatin1String(name));
    return control;
}

// The label's text also becomes the control's accessible name, so the two cannot differ. Plain
// text keeps Qt from reading the label as markup.
QLabel *labelFor(QWidget *control, const QString &text, const char *name, QWidget *parent)
{
    auto *label = named(new QLabel(text, parent), name);
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(control);
    control->setAccessibleName(text);
    return label;
}

} // namespace

frmStdComments::frmStdComments(shell::ToolContext &context, QWidget *parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmStdComments"));
    setWindowTitle(caption());
    setAttribute(Qt::WA_DeleteOnClose);

    const shell::Settings &settings = context.settings();
    Text1 = named(new QLineEdit(settings.Name, this), "Text1");
    Text2 = named(new QPlainTextEdit(this), "Text2");
    Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text2->setTabChangesFocus(true);
    Text3 = named(new QLineEdit(nowText(), this), "Text3");
    Text4 = named(new QLineEdit(QStringLiteral("Not Taken Up"), this), "Text4");
    Text5 = named(new QLineEdit(QStringLiteral("1.00"), this), "Text5");
    Text6 = named(new QLineEdit(QString::number(settings.Comment), this), "Text6");
    Text6->setMaximumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 8);
    Label1 = labelFor(Text1, tr("Author:"), "Label1", this);
    Label2 = labelFor(Text2, tr("Description:"), "Label2", this);
    Label3 = labelFor(Text3, tr("First Written:"), "Label3", this);
    Label4 = labelFor(Text4, tr("Revised:"), "Label4", this);
    Label5 = labelFor(Text5, tr("Version No:"), "Label5", this);
    Label7 = labelFor(Text6, tr("Width:"), "Label7", this);
    Label6 = named(new QLabel(this), "Label6");
    Label6->setTextFormat(Qt::PlainText);
    Label6->hide();
    cmdSave = named(new QPushButton(tr("Finish"), this), "cmdSave");
    cmdCancel = named(new QPushButton(tr("Cancel"), this), "cmdCancel");
    cmdClear = named(new QPushButton(tr("Clear"), this), "cmdClear");
    cmdSave->setDefault(true);
    for (QPushButton *button : {cmdSave, cmdCancel, cmdClear})
        button->setAccessibleName(button->text());

    auto *grid = new QGridLayout(this);
    int row = 0;
    grid->addWidget(Label1, row, 0);
    grid->addWidget(Text1, row++, 1, 1, 3);
    grid->addWidget(Label2, row, 0, Qt::AlignTop);
    grid->addWidget(Text2, row++, 1, 1, 3);
    grid->addWidget(Label3, row, 0);
    grid->addWidget(Text3, row++, 1, 1, 3);
    grid->addWidget(Label4, row, 0);
    grid->addWidget(Text4, row++, 1, 1, 3);
    grid->addWidget(Label5, row, 0);
    grid->addWidget(Text5, row, 1);
    grid->addWidget(Label7, row, 2, Qt::AlignRight);
    grid->addWidget(Text6, row++, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdClear);
    grid->addLayout(buttons, row, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    resize(fontMetrics().averageCharWidth() * 70, sizeHint().height());

    // Finish waits on the host with events running: a second click meanwhile
    // runs nothing, and a close (Cancel, Escape, the close box) puts the
    // window out of sight and closes it once Finish has returned.
    shell::HandlerGuard &guard = shell::HandlerGuard::of(this);
    guard.connectClick(cmdSave, [this] { finish(); });
    guard.connectClick(cmdClear, [this] { clearFields(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    shell::cancelOnEscape(this, cmdCancel);
}

QString frmStdComments::description() const
{
    QString text = shell::textBoxText(*Text2);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

// The width and the hidden host caption are left alone, so the window can be filled in again and
// finished for the same host.
void frmStdComments::clearFields()
{
    for (QLineEdit *field : {Text1, Text3, Text4, Text5})
        field->clear();
    Text2->clear();
}

void frmStdComments::finish()
{
    host::CodeInsertion &insertion = m_context.insertion();
    const QString captionBefore = insertion.hostCaption();
    QString header;
    bool pasted = false;
    StepRunner steps;
    steps
        .stepOrEnd([&] {
            const auto width = commentWidth(Text6->text());
            if (!width) {
                m_context.ask(badWidthMessage(), refusalStyle);
                return Flow::End;
            }
            const QString text = description();
            if (lacksBlanks(text, *width)) {
                m_context.ask(noBlankMessage(), noBlankStyle);
                close();
                return Flow::End;
            }
            const auto body = wrapDescription(text, *width);
            if (!body) {
                m_context.ask(endingCrMessage(), refusalStyle);
                return Flow::End;
            }
            header = commentHeader({.author = Text1->text(),
                                    .body = *body,
                                    .firstWritten = Text3->text(),
                                    .revised = Text4->text(),
                                    .version = Text5->text()});
            return Flow::Next;
        })
        .step([&] {
            // The host this window was opened for, whatever HostCaption is now.
            insertion.setHostCaption(Label6->text());
            insertion.activateHostWindow();
        })
        .step([&] { insertion.clearClipboard(); })
        .step([&] { insertion.putOnClipboard(header); })
        .step([&] {
            insertion.sendKeys(insertion.keys().paste,
                               host::CodeInsertion::Expect::ClipboardFetched);
            pasted = true;
        })
        .errorFiveNotice("No open code window.");
    m_context.run(steps, placeText);
    insertion.setHostCaption(captionBefore);
    if (pasted)
        close();
}

} // namespace zandle::tools
