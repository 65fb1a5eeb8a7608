// The toolbox window: eighteen picture buttons, the list panels and the inspector panel.
#pragma once

#include "panelflags.h"
#include "settings.h"
#include "toolboxbuttons.h"
#include "toolboxlayout.h"

#include <QRectF>
#include <QWidget>

#include <array>
#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;

namespace zandle::shell {

class Form1;
class PictureButton;
class Tips;

// The toolbox. It lays itself out in its compact and expanded forms, shrinks
// to the one-button window Form1 and back, and runs the panel protocol of its
// five panel buttons. It knows its buttons, not the tools behind them: a
// click on any button but cmdShrink is only announced (toolClicked), and the
// tool behind a panel button runs the panel protocol (openOrClosePanel); the
// filling of a list panel is asked for (listNeedsFilling), and the
// inspector's polling is left to whoever listens to panelOpened. The panel flags are the program's;
// the toolbox clears them when it is closed, since a closed toolbox shows no
// panel.
class Form2 : public QWidget
{
    Q_OBJECT

public:
    Form2(PanelFlags &flags, const Settings &settings, QWidget *parent = nullptr);
    ~Form2() override;

    // The two-row layout without a panel, placed on the side of ZandlePosn.
    void compactToolbox();
    // The layout with the open list (and the search box) or the inspector.
    void expandToolbox(PanelContent content);
    // The click of cmdShrink: hides the toolbox and shows Form1 in the
    // corner of ButtonPosn; the panels stay as they are.
    void shrinkToolbox();
    // The click of SSCommand1: back to the toolbox as it was.
    void restoreToolbox();

    void setTipsEnabled(bool on);
    bool tipsEnabled() const;

    // Disables cmdCut and cmdPaste.
    void disableClipButtons();

    // A tool is running: a click on a button now runs nothing, and screen
    // readers are told that the toolbox is busy.
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

    // The panel protocol of a panel button, under the busy pointer: another
    // open panel only gets the focus; the panel's own open panel closes;
    // else it opens.
    void openOrClosePanel(Panel panel);

    PictureButton *button(ToolboxButton id) const { return m_buttons[indexOf(id)]; }
    PictureButton *panelButtonOf(Panel panel) const;
    QListWidget *listOf(Panel panel) const; // null for the inspector
    QLabel *picture(int number) const;      // Picture1 to Picture10
    QLabel *label(int number) const;        // Label1 to Label18
    Form1 *shrunkToolbox() const { return m_form1.get(); }

    // The window's last place and size as laid out, in twips.
    QRectF windowTwips() const { return m_windowTwips; }

    PictureButton *cmdAbout;
    PictureButton *cmdMessage;
    PictureButton *cmdDeclares;
    PictureButton *cmdCode;
    PictureButton *cmdSubPrint;
    PictureButton *cmdDialog;
    PictureButton *cmdDesc;
    PictureButton *cmdXOR;
    PictureButton *cmdTime;
    PictureButton *cmdShrink;
    PictureButton *cmdCut;
    PictureButton *cmdPaste;
    PictureButton *cmdHelp;
    PictureButton *cmdOntop;
    PictureButton *cmdShow;
    PictureButton *cmdTips;
    PictureButton *cmdOptions;
    PictureButton *cmdExit;
    QLineEdit *Text1;
    QListWidget *List1;
    QListWidget *List2;
    QListWidget *List3;
    QListWidget *List4;
    QFrame *Line1;
    QFrame *Line2;
    Tips *Tips1;

signals:
    void helpRequested(int topic);
    void toolClicked(zandle::shell::ToolboxButton button);
    // Asked, before a list panel opens, while its list is empty.
    void listNeedsFilling(zandle::shell::Panel panel, QListWidget *list);
    void panelOpened(zandle::shell::Panel panel);
    void panelClosed(zandle::shell::Panel panel);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void openList(Panel panel);
    void closeList(Panel panel);
    void switchInspector(bool on);
    ToolboxMetrics metrics() const;
    void applyWindow(const QRectF &twips);
    void placeBottomRow(const ToolboxLayout &layout);
    void showPanelPicture(Panel panel, bool open);
    void setInspectorVisible(bool visible);
    void placeInspectorPanel();
    QIcon pictureIcon(int number) const;

    PanelFlags &m_flags;
    const Settings &m_settings;
    std::array<PictureButton *, toolboxButtonCount> m_buttons{};
    std::array<QLabel *, 10> m_pictures{};
    std::array<QIcon, 10> m_pictureIcons;
    std::array<QLabel *, 18> m_labels{};
    QRectF m_windowTwips;
    std::unique_ptr<Form1> m_form1;
    bool m_busy = false;
};

} // namespace zandle::shell
