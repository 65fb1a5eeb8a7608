// What the five builder windows of the common dialog chain share: the flag
// boxes, the control name, the four buttons, tooltips and right-click help.
#pragma once

#include "builderflags.h"
#include "core/twips.h"
#include "generators/dialogs/dialogchain.h"
#include "host/commondialog.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <set>
#include <span>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zandle {
class StepRunner;
}

namespace zandle::shell {
class Tips;
}

namespace zandle::generators::dialogs {

// How a builder window looks and what it answers to; the builder's own
// controls are added by the window class.
struct BuilderLook
{
    Builder builder;
    const char *name;    // ColorFrm, FontFrm, ...
    const char *caption; // the window's title
    double width;        // twips
    double height;
    bool raised; // placed 5 % of the screen height above the centre
    int helpTopic;
    const char *controlNameBox;   // Text2, txtControlName, txtControlname
    const char *controlNameFrame; // the name of the "Control Name" frame
    const char *previewButton;    // Command3, or Show
    std::span<const BuilderFlag> flags;
    QRectF flagFrame;   // Frame1, in twips
    double flagRowStep; // twips between rows of three boxes
};

// A builder window. It builds the controls every builder has, places
// itself when made, shows the Tag texts as tooltips while DialogTips is on,
// and opens its help topic on a right press on itself or a listed control.
// Back, Cancel and the hand-over of the code go to the chain; Show and
// Finish to the window class, through preview() and finish().
class BuilderWindow : public QWidget
{
    Q_OBJECT

public:
    BuilderWindow(const BuilderLook &look, DialogChain &chain);
    ~BuilderWindow() override;

    QGroupBox *Frame1;
    std::vector<QCheckBox *> checks; // Check1 to CheckN
    QGroupBox *controlNameFrame;
    QLineEdit *controlName;
    QPushButton *cmdCancel;
    QPushButton *Command1;      // Back
    QPushButton *Command2;      // Finish
    QPushButton *previewButton; // Command3, or Show on SaveFrm
    shell::Tips *Tips1;
    host::CommonDialog CommonDialog1;

    CheckedBoxes checkedBoxes() const;

protected:
    virtual void preview() = 0;
    virtual void finish() = 0;

    // Made once the window class has added its controls: the tooltips'
    // switch and which controls answer the right button.
    void finishLoading(const std::vector<QWidget *> &helpControls);

    // Runs a handler's steps with ReportError and the place text
    // " ocurred in the <window> <control> module".
    void run(const StepRunner &steps, const char *control);
    // Shows a refused check; true when there was one.
    bool refused(const std::optional<Refusal> &refusal);
    // The preview's steps: the refusal, the chain's help settings, the
    // properties, then show opens the dialog.
    void runPreview(const std::function<Preview()> &plan, const std::function<void()> &show);
    // Finish: the refusal or the lines, handed to the chain.
    void runFinish(const std::function<Code()> &code);

    QGroupBox *makeFrame(const char *name, const char *caption, const QRectF &twips);
    QCheckBox *makeCheck(const char *name, const char *caption, QWidget *parent, double left,
                         double top);
    QLineEdit *makeBox(const char *name, QWidget *parent, const QRectF &twips);
    QLabel *makeLabel(const char *name, const char *caption, QWidget *parent, QWidget *buddy,
                      double left, double top);
    QPushButton *makeButton(const char *name, const char *caption, QWidget *parent,
                            const QRectF &twips);
    QComboBox *makeCombo(const char *name, QWidget *parent, const QRectF &twips, bool editable);

    // One field of a row: its label (or none) and the field with its width
    // in twips.
    struct RowItem
    {
        QLabel *label;
        QWidget *field;
        double fieldWidth;
    };
    // Lays a row out from left to right inside its frame, each label as wide
    // as its caption and just before its field, the room left over shared
    // out between the items.
    void placeRow(const std::vector<RowItem> &items, double top, double left, double right);

    DialogChain &chain() { return m_chain; }
    const ScreenTwips &twips() const { return m_screen; }

    void layOutFlags();

    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    void setTabOrderByPlace();

    BuilderLook m_look;
    DialogChain &m_chain;
    ScreenTwips m_screen;
    std::set<QObject *> m_helpControls;
};

} // namespace zandle::generators::dialogs
