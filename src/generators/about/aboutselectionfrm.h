// The About chooser: three template pictures, a double-click to choose one, Finish and Cancel.
#pragma once

#include "about_template.h"

#include <QLabel>
#include <QWidget>

#include <array>

class QPushButton;

namespace zandle::shell {
class ToolContext;
}

namespace zandle::generators::about {

// A template's picture; a double-click, or Enter or Space while it has the
// focus, chooses it. A single click only gives it the focus.
class TemplateImage : public QLabel
{
    Q_OBJECT

public:
    explicit TemplateImage(QWidget *parent = nullptr);

signals:
    void chosen();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

// The frame drawn around the chosen picture, 3 pixels wide.
class SelectionShape : public QWidget
{
public:
    explicit SelectionShape(QWidget *parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *event) override;
};

// AboutSelectionFrm shows the three templates side by side. Double-clicking
// a picture shows the frame around it and hides the other two; Finish
// builds the chosen template through the HostFormBuilder, one host call a
// step with the error report, and closes the window; Cancel closes it. The
// window deletes itself when closed, so every opening starts with no
// template chosen. The templates' data and their building are
// TemplateBuild's; this window only wires them to its controls.
class AboutSelectionFrm : public QWidget
{
    Q_OBJECT

public:
    static const QString finishPlaceText; // " ocurred in AboutSelectionFrm Command2 module"

    AboutSelectionFrm(const shell::ToolContext &context, HostFormBuilder &builder,
                      QWidget *parent = nullptr);

    // The template whose frame shows, 0 for none.
    int chosenTemplate() const;

    // DblClick of Image1 to Image3.
    void choose(int number);
    // Click of Command2.
    void finish();

    TemplateImage *Image1;
    TemplateImage *Image2;
    TemplateImage *Image3;
    SelectionShape *Shape1;
    SelectionShape *Shape2;
    SelectionShape *Shape3;
    QLabel *Label1;
    QPushButton *Command1;
    QPushButton *Command2;

private:
    void placeWindow(QSize button);
    std::array<TemplateImage *, 3> images() const { return {Image1, Image2, Image3}; }
    std::array<SelectionShape *, 3> shapes() const { return {Shape1, Shape2, Shape3}; }

    const shell::ToolContext &m_context;
    HostFormBuilder &m_builder;
};

} // namespace zandle::generators::about
