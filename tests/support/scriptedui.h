// A tool's windows answered from a script, and a toolbox that only counts, for handler tests.
#pragma once

#include "fakedesktop.h"

#include "core/vberror.h"
#include "host/codeinsertion.h"
#include "shell/settings.h"
#include "shell/toolcontext.h"

#include <QString>

#include <deque>
#include <functional>
#include <vector>

namespace zandle::testing {

// ToolUi that shows nothing: each message box and error report takes the
// next answer of its script (Abort, or the escape answer No, when the script
// is used up) and everything shown is written down.
class ScriptedUi : public shell::ToolUi
{
public:
    struct Box
    {
        QString prompt;
        int style;
        QString title;
    };
    struct Report
    {
        int number;
        QString placeText;
    };

    std::deque<MsgBoxAnswer> boxAnswers;
    std::deque<ReportAnswer> reportAnswers;
    std::deque<QString> textAnswers;

    std::vector<Box> boxes;
    std::vector<Report> reports;
    std::vector<QString> notices;
    std::vector<int> helpTopics;
    int busyPointers = 0;
    int normalPointers = 0;

    MsgBoxAnswer messageBox(const QString &prompt, int style, const QString &title) override
    {
        boxes.push_back({prompt, style, title});
        return take(boxAnswers, MsgBoxAnswer::No);
    }
    void showNotice(const QString &text) override { notices.push_back(text); }
    ReportAnswer reportError(const VbError &error, const QString &placeText) override
    {
        reports.push_back({error.number(), placeText});
        return take(reportAnswers, ReportAnswer::Abort);
    }
    void showHelpTopic(int topic) override { helpTopics.push_back(topic); }
    QString askText(const QString &, const QString &) override { return take(textAnswers, {}); }
    void setBusyPointer() override { ++busyPointers; }
    void setNormalPointer() override { ++normalPointers; }

private:
    template <typename T> static T take(std::deque<T> &script, T otherwise)
    {
        if (script.empty())
            return otherwise;
        T answer = script.front();
        script.pop_front();
        return answer;
    }
};

// ToolboxActions that only count what tools asked of the toolbox.
class CountingToolbox : public shell::ToolboxActions
{
public:
    int clipButtonsDisabled = 0;
    std::vector<shell::Panel> panelClicks;
    int optionsOpened = 0;
    int closed = 0;

    void disableClipButtons() override { ++clipButtonsDisabled; }
    void openOrClosePanel(shell::Panel panel) override { panelClicks.push_back(panel); }
    QListWidget *panelList(shell::Panel) override { return nullptr; }
    QLabel *inspectorLabel(int) override { return nullptr; }
    void openOptions() override { ++optionsOpened; }
    void closeToolbox() override { ++closed; }
};

// A host caption source that gives the title, each of the first `failures`
// asks failing first as a host that cannot answer yet does (error 68); the
// fixture keeps the count and may set it in a test.
inline std::function<QString()> failingCaption(const QString &title, int &failures)
{
    return [title, &failures] {
        if (failures > 0) {
            --failures;
            throw VbError(err::deviceUnavailable);
        }
        return title;
    };
}

// A text with the NULs in it that a C string would end at.
template <std::size_t N> QString bytes(const char (&text)[N])
{
    return QString::fromUtf8(text, N - 1);
}

// The context a tool gets in the program, made of the fakes above: a test
// fixture derives from it, sets the host caption source where the tool asks
// for one, and hands context to the tool.
struct FakeToolContext
{
    FakeToolContext()
    {
        insertion.setEditMenuCheck([this] {
            ++editMenuChecks;
            return editMenuReachesCodeWindow;
        });
    }

    FakeDesktop desktop;
    std::function<QString()> caption = [] { return QString(); };
    // What the host answers when asked whether its Edit menu works on a
    // code window (a form view in front, no code window open: false), and
    // how often it was asked.
    std::optional<bool> editMenuReachesCodeWindow = true;
    int editMenuChecks = 0;
    host::CodeInsertion insertion{desktop, [this] { return caption(); }};
    shell::Settings settings;
    CountingToolbox toolbox;
    ScriptedUi ui;
    shell::ToolContext context{insertion, settings, toolbox, ui};
};

} // namespace zandle::testing
