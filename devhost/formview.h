// The form designer view: a form drawn with its controls at their places.
#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

namespace devhost {

class Component;
class DesignObject;

// Shows a form as it will look: its frame and caption, its client area in
// its back colour, and each control at its Left, Top, Width and Height (a
// line from X1, Y1 to X2, Y2), converted from twips with the screen's twips
// per pixel. Captions, colours, fonts, alignment and borders are shown where
// a control has them; controls of classes the host does not know are shown
// as a box with their class name. It redraws whenever the design changes.
// The controls are pictures only: they take no focus, no clicks and no
// access keys, so they cannot take keystrokes meant for the host.
class FormView : public QWidget
{
    Q_OBJECT

public:
    explicit FormView(Component &component, QWidget *parent = nullptr);

    Component &component() const { return m_component; }

    // The client area's place inside the view, in pixels.
    QRect clientRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();
    // Draws one control again, leaving the others as they are.
    void updateControl(DesignObject *control);
    static bool isLine(const DesignObject &o);
    void addControls(const DesignObject &container, QWidget *parent, QPoint origin);
    QWidget *addControl(const DesignObject &o, QWidget *parent, QPoint origin);

    Component &m_component;
    QRect m_client;
    // The widget that shows each control (lines have none).
    QHash<const DesignObject *, QPointer<QWidget>> m_widgets;
};

} // namespace devhost
