// The start-up sequence and the shell's windows.
#include "startup.h"

#include "errorreport.h"
#include "messagestyles.h"
#include "form1.h"
#include "form2.h"
#include "form3.h"
#include "form5.h"
#include "form6.h"
#include "optionsfrm.h"
#include "picturebutton.h"
#include "core/writablefolder.h"
#include "platform/msgbox.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <utility>

namespace zandle::shell {

StartUp::StartUp(const QString &programFolder, QObject *parent)
    : QObject(parent), m_store(writableFolder(toPath(programFolder), WrittenFile::Settings))
{
    // The toolbox is busy while a tool runs, for screen readers to say.
    m_tools.setRunningChanged([this](bool running) {
        if (m_form2)
            m_form2->setBusy(running);
    });
}

StartUp::~StartUp()
{
    // Windows go in reverse order of creation, while the flags, settings and input text they were
    // constructed with still exist. An entry whose window is already gone is null, and deleting
    // null does nothing.
    for (auto it = m_created.rbegin(); it != m_created.rend(); ++it)
        delete it->data();
}

QString StartUp::toolboxCaption()
{
    return QStringLiteral("The Zandle");
}

void StartUp::track(QWidget *window)
{
    // Entries of windows that have since been destroyed are dropped here, so repeated runs do not
    // pile up null pointers.
    std::erase_if(m_created, [](const QPointer<QWidget> &w) { return w.isNull(); });
    m_created.emplace_back(window);
}

void StartUp::ensureToolbox()
{
    if (m_form2)
        return;
    auto *toolbox = new Form2(m_flags, m_store.settings());
    toolbox->setAttribute(Qt::WA_DeleteOnClose);
    m_form2 = toolbox;
    toolbox->setBusy(m_tools.running().has_value());
    track(toolbox);
    connect(toolbox, &Form2::helpRequested, this, &StartUp::helpRequested);
    connect(toolbox, &Form2::toolClicked, this, &StartUp::toolClicked);
    emit toolboxCreated(toolbox);
}

Form3 *StartUp::ensureSplash()
{
    if (!m_form3) {
        auto *splash = new Form3();
        // Kept when it closes and shown again by the next run.
        splash->setAttribute(Qt::WA_DeleteOnClose, false);
        m_form3 = splash;
        track(splash);
    }
    return m_form3;
}

void StartUp::ensureHiddenWindows()
{
    if (!m_form5) {
        m_form5 = new Form5();
        track(m_form5);
    }
    if (!m_form6) {
        m_form6 = new Form6(m_inputResult);
        track(m_form6);
    }
}

void StartUp::prepare()
{
    // Each piece waits for the events before it, so that the bus and the
    // windows open meanwhile are served between them. Drawing a window once
    // off the screen loads its fonts and pictures.
    const auto later = [this](auto piece) { QTimer::singleShot(0, this, piece); };
    later([this, later] {
        ensureSplash()->grab();
        later([this, later] {
            ensureHiddenWindows();
            later([this] {
                ensureToolbox();
                m_form2->grab();
            });
        });
    });
}

void StartUp::run()
{
    // The splash goes on by itself while the rest runs.
    Form3 *splash = ensureSplash();
    splash->show();
    splash->raise();
    splash->startTimer();
    QCoreApplication::processEvents();

    ensureHiddenWindows();

    ensureToolbox();
    m_form2->setWindowTitle(toolboxCaption());
    m_form2->setAccessibleName(toolboxCaption());

    // From here on a step that fails is passed over in silence.
    StepRunner steps;
    steps.step([this] { m_store.createWithDefaults(); })
        .step([this] {
            m_store.readAll([this](const char *key) {
                if (std::strcmp(key, settingkey::ToolboxTips) == 0) {
                    if (m_form2)
                        m_form2->setTipsEnabled(m_store.settings().ToolboxTips == 1);
                } else if (std::strcmp(key, settingkey::DialogTips) == 0) {
                    emit dialogTipsSwitched(m_store.settings().DialogTips == 1);
                }
            });
        })
        .step([this] {
            if (m_form2)
                m_form2->compactToolbox();
        })
        .step([this] {
            if (!m_form2)
                return;
            // The toolbox comes back whole, so a shrunk button left on the
            // screen would only stand for it twice.
            if (Form1 *shrunk = m_form2->shrunkToolbox())
                shrunk->hide();
            m_form2->show();
            m_form2->raise();
        })
        .step([this] {
            if (m_form2)
                m_form2->disableClipButtons();
            m_flags.InspectorOn = false;
        });
    steps.run([](const VbError &) { return ReportAnswer::Ignore; });
}

void StartUp::openOptions()
{
    StepRunner steps;
    steps
        .step([this] {
            if (m_form2)
                m_form2->disableClipButtons();
        })
        .step([this] {
            // The window is built once and shown again on later clicks, until it is destroyed or
            // closeWindows() lets go of it.
            if (!m_options) {
                auto *options = new OptionsFrm(m_store, m_form2);
                m_options = options;
                track(options);
                connect(options, &OptionsFrm::dialogTipsSwitched, this,
                        &StartUp::dialogTipsSwitched);
            }
            m_options->show();
            m_options->raise();
            m_options->activateWindow();
        });
    runHandler(steps, placeTextOf(ToolboxButton::cmdOptions));
}

void StartUp::disableClipButtons()
{
    if (m_form2)
        m_form2->disableClipButtons();
}

void StartUp::openOrClosePanel(Panel panel)
{
    if (m_form2)
        m_form2->openOrClosePanel(panel);
}

QListWidget *StartUp::panelList(Panel panel)
{
    return m_form2 ? m_form2->listOf(panel) : nullptr;
}

QLabel *StartUp::inspectorLabel(int number)
{
    return m_form2 ? m_form2->label(number) : nullptr;
}

void StartUp::toolClicked(ToolboxButton button)
{
    switch (m_tools.dispatch(button)) {
    case ToolDispatch::Dispatched::Ran:
        return;
    case ToolDispatch::Dispatched::Refused:
        // A busy toolbox, as the panel buttons treat one: the focus goes to
        // the button of the tool that is running, and nothing else happens.
        if (const auto running = m_tools.running(); running && m_form2)
            m_form2->button(*running)->setFocus();
        return;
    case ToolDispatch::Dispatched::NotWired:
        break;
    }
    platform::messageBox(
        QStringLiteral("%1 is not yet available.").arg(QLatin1String(toolboxButton(button).tag)),
        informationStyle, zandleSays(), m_form2);
}

void StartUp::closeWindows()
{
    emit windowsClosing();
    m_tools.closeWindows();
    // The list is emptied before the first close(), so a window tracked while the others are
    // closing lands in a fresh list and does not disturb this loop.
    const auto windows = std::exchange(m_created, {});
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        QWidget *window = it->data();
        if (!window)
            continue;
        // Read before close(), because the window may not be touched afterwards if it deletes
        // itself; the others are handed to deleteLater() here.
        const bool discardsItself = window->testAttribute(Qt::WA_DeleteOnClose);
        window->close();
        if (!discardsItself)
            window->deleteLater();
    }
    // Windows given to deleteLater() live on until the event loop returns to them. Without these
    // resets, a run() before that would reuse a window about to vanish.
    m_form2 = nullptr;
    m_form3 = nullptr;
    m_form5 = nullptr;
    m_form6 = nullptr;
    m_options = nullptr;
}

} // namespace zandle::shell
