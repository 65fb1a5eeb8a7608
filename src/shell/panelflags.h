// The toolbox's panel flags, shared program-wide by the toolbox and the tools behind its panels.
#pragma once

#include <optional>
#include <type_traits>

namespace zandle::shell {

// The panels the toolbox can show inside itself: four lists and the window
// inspector.
enum class Panel
{
    Snippets,
    ApiList,
    Constants,
    Types,
    Inspector
};

// What a click on a panel's button does, given the flags.
struct PanelClick
{
    enum class Action
    {
        FocusOther,
        Close,
        Open
    };
    Action action = Action::Open;
    Panel other = Panel::Snippets; // the open panel whose button gets the focus
};

// Which panel is open. The flags outlive a toolbox window only while it is
// open: the toolbox clears them when it is closed. At most one of the four
// list flags and InspectorOn is set. InspectorRunning keeps the inspector's
// polling going.
struct PanelFlags
{
    bool SnippetsOpen = false;
    bool ApiListOpen = false;
    bool ConstantsOpen = false;
    bool TypesOpen = false;
    bool InspectorOn = false;
    bool InspectorRunning = false;

    bool &flag(Panel panel) { return flagOf(*this, panel); }
    bool isOpen(Panel panel) const { return flagOf(*this, panel); }

    // The open panel, other than the given one, if any; tested in the order
    // API list, snippets, data structures, constants, inspector.
    std::optional<Panel> openOtherThan(Panel panel) const
    {
        for (Panel p :
             {Panel::ApiList, Panel::Snippets, Panel::Types, Panel::Constants, Panel::Inspector}) {
            if (p != panel && isOpen(p))
                return p;
        }
        return std::nullopt;
    }

    // The protocol every panel button follows: another open panel only gets
    // the focus; the button's own open panel closes; else it opens.
    PanelClick click(Panel panel) const
    {
        if (const auto other = openOtherThan(panel))
            return {PanelClick::Action::FocusOther, *other};
        return {isOpen(panel) ? PanelClick::Action::Close : PanelClick::Action::Open, panel};
    }

    void clear() { *this = PanelFlags{}; }

private:
    template <typename Self>
    static std::conditional_t<std::is_const_v<Self>, const bool &, bool &> flagOf(Self &self,
                                                                                  Panel panel)
    {
        switch (panel) {
        case Panel::Snippets:
            return self.SnippetsOpen;
        case Panel::ApiList:
            return self.ApiListOpen;
        case Panel::Constants:
            return self.ConstantsOpen;
        case Panel::Types:
            return self.TypesOpen;
        case Panel::Inspector:
            break;
        }
        return self.InspectorOn;
    }
};

} // namespace zandle::shell
