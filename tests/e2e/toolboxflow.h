// What the whole-flow tests of the toolbox's tools share: a host with the
// add-in loaded and its toolbox open, toolbox buttons clicked with the
// mouse, and message boxes read and answered as a user does.
#pragma once

#include "support/accessibletree.h"
#include "support/hostsession.h"
#include "support/waitbound.h"
#include "support/xwindows.h"

#include "core/keystrokes.h"
#include "platform/desktop.h"
#include "shell/toolboxbuttons.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

namespace zandle::testing {

inline const QString zandleSays = QStringLiteral("The Zandle says...");

// The toolbox: the window titled "The Zandle" that is wider than high (the
// splash bears the same title).
inline QString toolboxWindow()
{
    for (const QString &window : windowsTitled(QStringLiteral("The Zandle"))) {
        const Geometry g = geometryOf(window);
        if (g.width > 2 * g.height)
            return window;
    }
    return {};
}

// A session with the host, the add-in and its toolbox, for a test fixture.
class ToolboxFlow
{
public:
    ToolboxFlow() : m_desktop(platform::makeX11Desktop()) {}

    platform::Desktop &desktop() { return *m_desktop; }
    HostSession &session() { return *m_session; }
    const AccessibleTree &tree() const { return m_tree; }

    // Whatever the test before left: a host with the add-in loaded, no
    // message box waiting, and the toolbox open. False when that fails.
    bool ready()
    {
        if (!m_desktop)
            return false;
        if (!m_session || m_session->process().state() != QProcess::Running ||
            !m_session->menuCaptions().contains(QStringLiteral("The &Zandle"))) {
            m_session.reset();
            if (!waitUntil([] { return !busNameHasOwner(QStringLiteral("TheZandle.Connector")); },
                           std::chrono::milliseconds(waitBoundMs)))
                return false;
            m_session = std::make_unique<HostSession>();
            if (!m_session->start({QStringLiteral("TheZandle.Connector=1")}))
                return false;
            if (!waitUntil(
                    [this] {
                        return m_session->menuCaptions().contains(QStringLiteral("The &Zandle"));
                    },
                    std::chrono::milliseconds(waitBoundMs)))
                return false;
        }
        while (boxShown())
            if (!answerBox("{ESC}") && !answerBox("+{TAB} "))
                return false;
        if (toolboxWindow().isEmpty()) {
            chooseMenuItem();
            if (!waitUntil([] { return !toolboxWindow().isEmpty(); },
                           std::chrono::milliseconds(waitBoundMs)))
                return false;
        }
        return true;
    }

    // Add-Ins > The Zandle, chosen with the keyboard as a user would.
    void chooseMenuItem()
    {
        const auto host = m_desktop->findTopLevel(m_session->client().hostWindowCaption());
        if (!host || !m_desktop->activate(*host, std::chrono::milliseconds(waitBoundMs)))
            return;
        m_desktop->sendKeys(keys::parse("%a"));
        m_desktop->waitProcessed(*host, std::chrono::milliseconds(waitBoundMs));
        m_desktop->sendKeys(keys::parse("z"));
        m_desktop->waitProcessed(*host, std::chrono::milliseconds(waitBoundMs));
    }

    // Where a toolbox button is on the screen, found by its tag.
    std::optional<QRect> buttonPlace(const char *controlName)
    {
        const auto button = shell::toolboxButtonNamed(controlName);
        if (!button)
            return std::nullopt;
        const QString tag = QString::fromLatin1(shell::toolboxButton(*button).tag);
        std::optional<QRect> place;
        waitUntil(
            [&] {
                place = m_tree.find(QStringLiteral("The Zandle"), tag);
                return place.has_value();
            },
            std::chrono::milliseconds(waitBoundMs));
        return place;
    }

    // Clicks a toolbox button with the mouse; false when there is none.
    bool click(const char *controlName)
    {
        const auto place = buttonPlace(controlName);
        if (!place)
            return false;
        xdotool({QStringLiteral("mousemove"), QString::number(place->center().x()),
                 QString::number(place->center().y()), QStringLiteral("click"),
                 QStringLiteral("1")});
        return true;
    }

    static bool boxShown() { return !windowsTitled(zandleSays).isEmpty(); }

    // Waits for a box titled "The Zandle says..." and gives what it says
    // (the accessible names of its controls: its text and its buttons).
    QStringList waitForBox()
    {
        QStringList names;
        waitUntil(
            [&] {
                if (!boxShown())
                    return false;
                names = m_tree.namesIn(zandleSays);
                return !names.isEmpty();
            },
            std::chrono::milliseconds(waitBoundMs));
        return names;
    }

    // Answers the box with keys; true once it is gone.
    bool answerBox(const char *keys)
    {
        const QString box = windowsTitled(zandleSays).value(0);
        if (box.isEmpty())
            return true;
        if (!m_desktop->activate(box.toULongLong(), std::chrono::milliseconds(waitBoundMs)))
            return false;
        m_desktop->sendKeys(keys::parse(keys));
        return waitUntil([&] { return !windowsTitled(zandleSays).contains(box); },
                         std::chrono::seconds(5));
    }

private:
    std::unique_ptr<platform::Desktop> m_desktop;
    std::unique_ptr<HostSession> m_session;
    AccessibleTree m_tree;
};

} // namespace zandle::testing
