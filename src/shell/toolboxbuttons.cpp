// The toolbox's buttons: names, panel pictures and place texts.
#include "toolboxbuttons.h"

#include <QString>

namespace zandle::shell {

namespace {

// Links panels, buttons and control names through two fixed tables, the one here and
// toolboxButtons in the header. Lookups by name or by button search row by row and give nullopt
// when no row matches, while lookups by enum value index directly.
const std::array<PanelButton, 5> &panelButtons()
{
    static const std::array<PanelButton, 5> panels{{
        {Panel::Snippets, ToolboxButton::cmdCode, 3, 8, "List1"},
        {Panel::ApiList, ToolboxButton::cmdDeclares, 1, 6, "List2"},
        {Panel::Constants, ToolboxButton::cmdOntop, 2, 7, "List3"},
        {Panel::Types, ToolboxButton::cmdTips, 4, 9, "List4"},
        {Panel::Inspector, ToolboxButton::cmdShow, 5, 10, nullptr},
    }};
    return panels;
}

} // namespace

std::optional<ToolboxButton> toolboxButtonNamed(std::string_view controlName)
{
    for (const ToolboxButtonRow &row : toolboxButtons) {
        if (controlName == row.name)
            return row.id;
    }
    return std::nullopt;
}

QString placeTextOf(ToolboxButton button)
{
    return QStringLiteral(" ocurred in the %1 event")
        .arg(QLatin1String(toolboxButton(button).name));
}

const PanelButton &panelButton(Panel panel)
{
    // The panel's numeric value is the row index, so the rows must stay in the order of Panel's
    // values.
    return panelButtons()[static_cast<std::size_t>(panel)];
}

std::optional<Panel> panelOf(ToolboxButton button)
{
    // A button such as cmdCut, which has no row here, ends the loop without a match.
    for (const PanelButton &entry : panelButtons()) {
        if (entry.button == button)
            return entry.panel;
    }
    return std::nullopt;
}

} // namespace zandle::shell
