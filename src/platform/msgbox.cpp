// Message boxes from style values, on QMessageBox.
#include "msgbox.h"

#include "helpviewer.h"
#include "metrics.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

#include <memory>
#include <optional>

namespace zandle::platform {

namespace {

QMessageBox::StandardButton standardButton(MsgBoxAnswer answer)
{
    switch (answer) {
    case MsgBoxAnswer::OK:
        return QMessageBox::Ok;
    case MsgBoxAnswer::Cancel:
        return QMessageBox::Cancel;
    case MsgBoxAnswer::Abort:
        return QMessageBox::Abort;
    case MsgBoxAnswer::Retry:
        return QMessageBox::Retry;
    case MsgBoxAnswer::Ignore:
        return QMessageBox::Ignore;
    case MsgBoxAnswer::Yes:
        return QMessageBox::Yes;
    case MsgBoxAnswer::No:
        return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon icon(MsgBoxIcon icon)
{
    switch (icon) {
    case MsgBoxIcon::Critical:
        return QMessageBox::Critical;
    case MsgBoxIcon::Question:
        return QMessageBox::Question;
    case MsgBoxIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgBoxIcon::Information:
        return QMessageBox::Information;
    case MsgBoxIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The answer a box gives when closed by Escape or its close box: Cancel
// where there is one, else the only button, else none.
std::optional<MsgBoxAnswer> escapeAnswer(MsgBoxButtons buttons)
{
    switch (buttons) {
    case MsgBoxButtons::OK:
        return MsgBoxAnswer::OK;
    case MsgBoxButtons::OKCancel:
    case MsgBoxButtons::YesNoCancel:
    case MsgBoxButtons::RetryCancel:
        return MsgBoxAnswer::Cancel;
    case MsgBoxButtons::AbortRetryIgnore:
    case MsgBoxButtons::YesNo:
        break;
    }
    return std::nullopt;
}

} // namespace

QMessageBox *makeMessageBox(const QString &prompt, int style, const QString &title, QWidget *parent,
                            const QString &helpFile, int helpContext)
{
    const MsgBoxStyle decoded = decodeMsgBoxStyle(style);
    auto box = std::make_unique<QMessageBox>(parent);
    box->setObjectName(QStringLiteral("MessageBox"));
    box->setWindowTitle(title);
    box->setTextFormat(Qt::PlainText);
    box->setText(prompt);
    box->setIcon(icon(decoded.icon));
    // However short the prompt, the box is wide enough for its whole title.
    if (auto *grid = qobject_cast<QGridLayout *>(box->layout()))
        grid->addItem(new QSpacerItem(titleBarWidth(*box), 0, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    // While the box waits, no other window of the program takes a click or
    // a key, whether or not the box has a parent: a handler waiting on its
    // answer must not be entered again, nor its windows closed under it. A
    // system-modal box also stays above the windows of other programs.
    box->setWindowModality(Qt::ApplicationModal);
    if (decoded.modality == MsgBoxModality::System)
        box->setWindowFlag(Qt::WindowStaysOnTopHint);
    const auto answers = msgBoxAnswers(decoded.buttons);
    std::vector<QPushButton *> buttons;
    for (const MsgBoxAnswer answer : answers)
        buttons.push_back(box->addButton(standardButton(answer)));
    if (decoded.helpButton) {
        QPushButton *help = box->addButton(QMessageBox::Help);
        // Help opens the topic and leaves the box open, as the answer is
        // still to be given.
        help->disconnect();
        QMessageBox *self = box.get();
        QObject::connect(help, &QPushButton::clicked, self, [self, helpFile, helpContext] {
            if (helpFile.isEmpty())
                return;
            HelpViewer *viewer = HelpViewer::showHelpTopic(helpFile, helpContext);
            // The box blocks every other window of the program; the help it
            // opened is made its own, so that it can be read while the box
            // waits.
            if (viewer && viewer->windowHandle() && self->windowHandle())
                viewer->windowHandle()->setTransientParent(self->windowHandle());
        });
    }
    const auto index = static_cast<std::size_t>(decoded.defaultButton);
    box->setDefaultButton(index < buttons.size() ? buttons[index] : buttons.front());
    if (const auto escape = escapeAnswer(decoded.buttons))
        box->setEscapeButton(box->button(standardButton(*escape)));
    return box.release();
}

MsgBoxAnswer messageBox(const QString &prompt, int style, const QString &title, QWidget *parent,
                        const QString &helpFile, int helpContext)
{
    // The parent may be closed and discarded while the box waits; the box
    // goes with it then, and the answer is that of Escape.
    const MsgBoxStyle decoded = decodeMsgBoxStyle(style);
    QPointer<QMessageBox> box = makeMessageBox(prompt, style, title, parent, helpFile, helpContext);
    box->exec();
    std::optional<MsgBoxAnswer> given;
    if (box) {
        const auto *clicked = box->clickedButton();
        for (const MsgBoxAnswer answer : msgBoxAnswers(decoded.buttons))
            if (clicked && clicked == box->button(standardButton(answer)))
                given = answer;
        delete box.data();
    }
    return given ? *given : escapeAnswer(decoded.buttons).value_or(MsgBoxAnswer::Cancel);
}

} // namespace zandle::platform
