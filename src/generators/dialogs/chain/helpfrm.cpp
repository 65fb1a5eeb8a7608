// The Help window: its controls, its two modes, Browse, Next, the help preview and Finish.
#include "helpfrm.h"

#include "chainwindow.h"
#include "dialogchaintool.h"
#include "host/codeinsertion.h"
#include "shell/handlerguard.h"
#include "shell/messagestyles.h"
#include "shell/tips.h"
#include "shell/toolcontext.h"
#include "shell/windowkeys.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace zandle::generators::dialogs {

namespace {

// Builds the Help window from twip coordinates and turns its controls into one HelpEntries value
// that every action works from. The "Help Dialog?" options switch the mode by changing the caption
// of cmdNext and the state of cmdFinish, and nextClicked() reads that caption to decide between
// moving on and previewing. Next and Finish both pass the checks first. The chain receives the
// results and decides which window shows or closes; Browse and the preview share the one
// CommonDialog1.
const QString nextPlace = QStringLiteral(" ocurred in the HelpFrm cmdNext module");
const QString finishPlace = QStringLiteral(" ocurred in the HelpFrm cmdFinish module");
const QString browsePlace = QStringLiteral(" ocurred in the HelpFrm Command1 module");

// The help preview has no command value to give the dialog when none is chosen.
const QString noCommandMessage = QStringLiteral("You must select a HelpCommand to preview help");

QString s(const char *text)
{
    return QLatin1String(text);
}

} // namespace

HelpFrm::HelpFrm(DialogChainTool &chain)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      CommonDialog1(this), m_chain(chain)
{
    m_look = new ChainWindow(this, helpWindow, chain.context());
    shell::Tips &tips = m_look->tips();

    // Radio buttons with the same parent exclude each other in Qt. Mode, CancelError and help
    // command are three separate choices only because each set sits in its own frame.
    Frame1 = makeControl<QGroupBox>("Frame1", s("Help Dialog?"), this, 120, 60, 1815, 735);
    Option1 = makeControl<QRadioButton>("Option1", s("Yes"), Frame1, 120, 330, 735, 255);
    Option2 = makeControl<QRadioButton>("Option2", s("No"), Frame1, 960, 330, 735, 255);
    tips.setTag(Option1, s("Generate a separate Help dialog."));
    tips.setTag(Option2, s("Specify help for use within a Color, File, Print or Font dialog."));

    Frame2 = makeControl<QGroupBox>("Frame2", s("Help Context"), this, 2040, 60, 1815, 735);
    txtContext = makeControl<QLineEdit>("txtContext", QString(), Frame2, 120, 300, 1575, 315);
    // The box has no caption of its own, so assistive tools are given the title of the frame
    // around it.
    txtContext->setAccessibleName(Frame2->title());

    Frame3 = makeControl<QGroupBox>("Frame3", s("Help File Name"), this, 3960, 60, 2880, 1575);
    txtHelpFile = makeControl<QLineEdit>("txtHelpFile", QString(), Frame3, 120, 300, 2640, 315);
    txtHelpFile->setAccessibleName(Frame3->title());
    Command1 = makeControl<QPushButton>("Command1", s("Browse"), Frame3, 1680, 960, 1080, 375);

    Frame4 = makeControl<QGroupBox>("Frame4", s("CancelError"), this, 120, 900, 1815, 735);
    Option3 = makeControl<QRadioButton>("Option3", s("Yes"), Frame4, 120, 330, 735, 255);
    Option4 = makeControl<QRadioButton>("Option4", s("No"), Frame4, 960, 330, 735, 255);

    Frame5 = makeControl<QGroupBox>("Frame5", s("Help Key"), this, 2040, 900, 1815, 735);
    txtKey = makeControl<QLineEdit>("txtKey", QString(), Frame5, 120, 300, 1575, 315);
    txtKey->setAccessibleName(Frame5->title());

    Frame6 =
        makeControl<QGroupBox>("Frame6", s("HelpCommand Property"), this, 120, 1740, 6720, 1260);
    for (std::size_t i = 0; i < helpCommandOptions.size(); ++i) {
        const HelpCommandOption &command = helpCommandOptions[i];
        // The options fill three columns row by row. For i = 7 the column is 1 and the row 2,
        // which gives left 120 + 2190 = 2310 and top 270 + 510 = 780.
        const double left = 120 + static_cast<double>(i % 3) * 2190;
        const double top = 270 + static_cast<double>(i / 3) * 255;
        commandOptions[i] = makeControl<QRadioButton>(command.option, s(command.caption), Frame6,
                                                      left, top, 2160, 255);
        tips.setTag(commandOptions[i], s(command.tag));
    }

    Frame7 = makeControl<QGroupBox>("Frame7", s("Control Name"), this, 120, 3060, 2535, 585);
    txtControlName =
        makeControl<QLineEdit>("txtControlName", s("CommonDialog1"), Frame7, 120, 225, 2295, 285);
    txtControlName->setAccessibleName(Frame7->title());

    cmdcancel = makeControl<QPushButton>("cmdcancel", s("Cancel"), this, 3120, 3240, 855, 375);
    cmdBack = makeControl<QPushButton>("cmdBack", s("Back"), this, 4080, 3240, 855, 375);
    cmdFinish = makeControl<QPushButton>("cmdFinish", s("Finish"), this, 5040, 3240, 855, 375);
    cmdNext = makeControl<QPushButton>("cmdNext", s("Next"), this, 6000, 3240, 855, 375);
    tips.setTag(cmdcancel, s("Close all dialogs"));
    tips.setTag(cmdBack, s("Back one form"));
    tips.setTag(cmdFinish, s("Insert finished code"));

    // The four text boxes are left out on purpose of this list's effect: a right press on them
    // does not open the help topic.
    for (QWidget *control : std::initializer_list<QWidget *>{
             Frame1, Option1, Option2, Frame2, Frame3, Command1, Frame4, Option3, Option4, Frame5,
             Frame6, Frame7, cmdcancel, cmdBack, cmdFinish, cmdNext})
        m_look->answerRightButton(control);
    for (QRadioButton *option : commandOptions)
        m_look->answerRightButton(option);

    // Start values: mode "No", CancelError "No", no command.
    Option2->setChecked(true);
    Option4->setChecked(true);
    // The toggled handlers are connected further down, so checking Option2 above did not run
    // helpDialogNo(). What it would have hidden and disabled is set by hand here and must match
    // it.
    Frame7->hide();
    txtControlName->hide();
    cmdFinish->setEnabled(false);

    // A change of mode makes both buttons emit toggled, one with false and one with true. Acting
    // on true alone runs just the handler of the mode that was chosen.
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            helpDialogYes();
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            helpDialogNo();
    });
    // Text in this box selects cdlHelpContext, and text in txtKey selects cdlHelpKey, so the box
    // edited last decides. Emptying a box leaves the selection alone, which also holds when the
    // chain clears txtContext after a delivery. A command picked by hand stays until the next such
    // edit.
    connect(txtContext, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!text.isEmpty())
            commandOptions[helpContextCommand]->setChecked(true);
    });
    connect(txtKey, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!text.isEmpty())
            commandOptions[helpKeyCommand]->setChecked(true);
    });
    // One handler at a time (Finish waits on the host, Next on the help
    // viewer's preview); Cancel closes and is never refused.
    shell::HandlerGuard &guard = shell::HandlerGuard::of(this);
    guard.connectClick(Command1, [this] { browse(); });
    guard.connectClick(cmdBack, [this] { m_chain.helpBack(); });
    connect(cmdcancel, &QPushButton::clicked, this, [this] { m_chain.closeAllDialogWindows(); });
    guard.connectClick(cmdNext, [this] { nextClicked(); });
    guard.connectClick(cmdFinish, [this] { finish(); });
    shell::cancelOnEscape(this, cmdcancel);
}

HelpFrm::~HelpFrm() = default;

HelpEntries HelpFrm::entries() const
{
    HelpEntries entries;
    // The buttons exclude each other, so at most one index is found. With none checked the command
    // stays without a value, which is different from index 0, Option5.
    for (std::size_t i = 0; i < commandOptions.size(); ++i) {
        if (commandOptions[i]->isChecked())
            entries.command = static_cast<int>(i);
    }
    entries.context = txtContext->text();
    entries.key = txtKey->text();
    entries.file = txtHelpFile->text();
    entries.cancelError = Option3->isChecked();
    entries.controlName = txtControlName->text();
    return entries;
}

void HelpFrm::paintEvent(QPaintEvent *event)
{
    // Lines stored by Next last only until this window is painted again. Coming back from the
    // chooser therefore drops them, and another press of Next builds them from the current
    // entries.
    m_chain.helpWindowDrawn();
    QWidget::paintEvent(event);
}

void HelpFrm::helpDialogYes()
{
    Frame7->show();
    txtControlName->show();
    cmdFinish->setEnabled(true);
    // This caption is more than a label: nextClicked() compares it with "Next" to choose its
    // branch. A changed or translated text has to be changed there as well.
    cmdNext->setText(s("Show"));
    cmdNext->setAccessibleName(cmdNext->text());
}

void HelpFrm::helpDialogNo()
{
    Frame7->hide();
    txtControlName->hide();
    cmdNext->setEnabled(true);
    cmdNext->setText(s("Next"));
    cmdNext->setAccessibleName(cmdNext->text());
    cmdFinish->setEnabled(false);
}

bool HelpFrm::checked(const HelpEntries &entries)
{
    // An empty text means the entries passed. Otherwise just the first refusal is shown, so a user
    // with two mistakes meets them one after the other.
    const QString refusal = helpCheck(entries);
    if (refusal.isEmpty())
        return true;
    m_chain.context().ask(refusal, shell::informationStyle);
    return false;
}

void HelpFrm::browse()
{
    StepRunner steps;
    // The properties have to be set before ShowOpen, and the file name is read after it. They are
    // set at each press because the preview uses the same dialog object.
    steps.step([this] { CommonDialog1.setProperty(s("DialogTitle"), s("Choose help file...")); })
        .step([this] { CommonDialog1.setProperty(s("Filter"), s("Help (*.hlp)|*.hlp")); })
        .step([this] { CommonDialog1.setProperty(s("Flags"), 1); })
        // The dialog starts at the file named in the box, so that a
        // cancelled dialog gives the box back its own text.
        .step([this] { CommonDialog1.setProperty(s("FileName"), txtHelpFile->text()); })
        .step([this] { CommonDialog1.ShowOpen(); })
        .step([this] { txtHelpFile->setText(CommonDialog1.fileName()); });
    m_chain.context().run(steps, browsePlace);
}

void HelpFrm::nextClicked()
{
    // The first step fills this local and the later steps read it by reference, so they all see
    // the same snapshot. It also means that run() has to finish the steps before this function
    // returns.
    HelpEntries entries;
    StepRunner steps;
    steps.stepOrEnd([&] {
        entries = this->entries();
        return checked(entries) ? Flow::Next : Flow::End;
    });
    // The branch is chosen while the steps are being put together, before the checks run.
    if (cmdNext->text() == QLatin1String("Next")) {
        // Command and lines are stored before the chooser appears, so a builder opened from it
        // finds them. This window is hidden and not closed at the end, because applyHelpSettings()
        // still reads file, key and context from it.
        steps.step([&] { m_chain.setHelpCommandChoice(helpCommandChoice(entries)); })
            .step([&] { m_chain.setPendingHelpLines(nextHelpLines(entries)); })
            .step([this] { m_chain.showChooser(); })
            .step([this] { hide(); });
    } else {
        steps
            .stepOrEnd([&] {
                // This asks whether a command is present, not whether it is nonzero, so Option5
                // with index 0 counts as chosen.
                if (entries.command)
                    return Flow::Next;
                m_chain.context().ask(noCommandMessage, shell::informationStyle);
                return Flow::End;
            })
            .step([&] {
                // The dialog takes the number and not the constant's name: Option12, cdlHelpKey,
                // gives 0x101, which is 257.
                CommonDialog1.setProperty(s("HelpCommand"), helpCommandChoice(entries).value);
            })
            .step([&] {
                if (!entries.key.isEmpty())
                    CommonDialog1.setProperty(s("HelpKey"), entries.key);
            })
            .step([&] {
                if (!entries.context.isEmpty())
                    CommonDialog1.setProperty(s("HelpContext"), entries.context);
            })
            .step([&] {
                if (!entries.file.isEmpty())
                    CommonDialog1.setProperty(s("HelpFile"), entries.file);
            })
            .step([&] { CommonDialog1.setProperty(s("CancelError"), entries.cancelError); })
            .step([this] { CommonDialog1.ShowHelp(); });
    }
    m_chain.context().run(steps, nextPlace);
}

void HelpFrm::finish()
{
    host::CodeInsertion &insertion = m_chain.context().insertion();
    HelpEntries entries;
    QString lines;
    StepRunner steps;
    steps
        .stepOrEnd([&] {
            // Refused entries end the sequence here, before the host window is activated or the
            // clipboard is cleared.
            entries = this->entries();
            return checked(entries) ? Flow::Next : Flow::End;
        })
        .step([&] { lines = finishHelpLines(entries); })
        .step([&] { insertion.activateHostWindow(); })
        .step([&] { insertion.clearClipboard(); })
        .step([&] { insertion.putOnClipboard(lines); })
        .step([&] {
            // The keystroke carries no text. The lines must already be on the clipboard and the
            // host window active, or the paste would bring something else or land elsewhere.
            insertion.sendKeys(insertion.keys().paste,
                               host::CodeInsertion::Expect::ClipboardFetched);
        })
        .step([this] { m_chain.closeHelpWindow(); });
    // The last step, or a Cancel clicked during the wait, closes this very window while its code
    // is still running. The hold must therefore exist before run() starts and last until it is
    // over; until then the closed window is merely hidden.
    const DialogChainTool::ClosingHold hold(m_chain);
    m_chain.context().run(steps, finishPlace);
}

} // namespace zandle::generators::dialogs
