// The accessibility tree of the programs on the session, as a screen reader sees it (AT-SPI).
#pragma once

#include <QDBusConnection>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zandle::testing {

// Finds controls of other programs by their accessible names, through the
// accessibility bus of the session. Qt programs join it when they start
// while accessibility is switched on: call switchOn() before they start.
class AccessibleTree
{
public:
    // Switches accessibility on for the session (org.a11y.Status IsEnabled),
    // starting the accessibility bus if needed. False when there is none.
    static bool switchOn();

    // Connects to the accessibility bus; isValid() is false without one.
    AccessibleTree();
    bool isValid() const { return m_bus.isConnected(); }

    // The place on the screen, in pixels, of the control with the accessible
    // name inside a top-level window of that accessible name, in any
    // program; none when no such window shows such a control.
    // At most depth levels below the window are searched (0: all of them),
    // so that a long list need not be walked to find a button.
    std::optional<QRect> find(const QString &windowName, const QString &controlName,
                              int depth = 0) const;

    // The accessible description of that control (what a screen reader
    // reads after its name); none when no such window shows such a control.
    std::optional<QString> description(const QString &windowName, const QString &controlName) const;

    // The text of that control as a screen reader reads it (its text
    // interface, from start to end); none when no such window shows such a
    // control or it has no text.
    std::optional<QString> text(const QString &windowName, const QString &controlName) const;

    // The accessible names of every control inside the top-level windows of
    // that name (a message box's text among them).
    QStringList namesIn(const QString &windowName) const;

    // Whether a top-level window of that accessible name says it is busy
    // (and cannot respond now), in the first program that shows one; false
    // when none does or none shows.
    bool busy(const QString &windowName) const;

private:
    struct Node
    {
        QString service;
        QString path;
    };
    std::vector<Node> children(const Node &node) const;
    QString name(const Node &node) const;
    QString property(const Node &node, const QString &property) const;
    void collectNames(const Node &node, int depth, QStringList &names) const;
    std::optional<Node> findBelow(const Node &node, const QString &controlName, int depth) const;
    std::optional<QRect> extents(const Node &node) const;
    // Visits the controls of that accessible name inside the top-level
    // windows of that name, in order, until visit returns true; at most
    // depth levels below each window (0: all of them).
    void visitControls(const QString &windowName, const QString &controlName, int depth,
                       const std::function<bool(const Node &)> &visit) const;

    QDBusConnection m_bus;
};

} // namespace zandle::testing
