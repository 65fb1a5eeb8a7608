// The chooser Which: which of the five builder windows comes next.
#pragma once

#include "generators/dialogs/dialogchain.h"

#include <QWidget>

#include <array>
#include <optional>

class QPushButton;
class QRadioButton;

namespace zandle::generators::dialogs {

class DialogChainTool;

// Five options in two columns and Back and Next. It has no tooltips and no
// right-click help. It opens with "Color" selected. The chain hides it and
// never closes it, so its selection lasts the connection.
class Which : public QWidget
{
public:
    explicit Which(DialogChainTool &chain);

    // The builder of the selected option; none when no option is selected.
    std::optional<Builder> selected() const;

    QRadioButton *Option1; // Color
    QRadioButton *Option2; // Font
    QRadioButton *Option3; // Open
    QRadioButton *Option4; // Save
    QRadioButton *Option5; // Print
    QPushButton *Command1; // Back
    QPushButton *Command2; // Next

private:
    std::array<QRadioButton *, 5> options() const
    {
        return {Option1, Option2, Option3, Option4, Option5};
    }

    DialogChainTool &m_chain;
};

} // namespace zandle::generators::dialogs
