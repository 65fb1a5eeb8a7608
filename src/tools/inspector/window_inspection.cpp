// The window under the pointer, its parent and its topmost ancestor.
#include "window_inspection.h"

#include <cstdint>
#include <set>

namespace zandle::tools {

namespace {

// Describes the window under the pointer as nine strings, climbing from it to its parent and on to
// the topmost ancestor through the WindowQuery. Handles pass through handleText(), captions and
// classes through inspectorText(); nothing is kept between calls.
static_assert(inspectorTextLimit < platform::shownTextLength,
              "the window query reads no more of a title than the inspector shows");

// Longer chains of parents are no real window tree.
constexpr std::size_t longestChain = 256;

} // namespace

QString handleText(platform::WindowId window)
{
    // Keeps the low 32 bits and reads them as signed, so 0x80000001 shows as -2147483647.
    return QString::number(static_cast<std::int32_t>(static_cast<std::uint32_t>(window)));
}

QString inspectorText(const QString &text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    QString shown = nul < 0 ? text : text.left(nul);
    if (shown.size() > inspectorTextLimit) {
        // A pair split by the limit has its first half at index 61; the cut then drops to 61 and
        // the whole character goes.
        qsizetype cut = inspectorTextLimit;
        // Never half a character outside the basic plane.
        if (shown.at(cut - 1).isHighSurrogate())
            --cut;
        shown.truncate(cut);
    }
    return shown;
}

InspectorValues inspectWindowUnderPointer(platform::WindowQuery &windows)
{
    using Row = InspectorValues::Row;
    InspectorValues values;
    auto &text = values.text;

    const platform::WindowId w = windows.windowAtPointer();
    text[Row::WHandle] = handleText(w);
    text[Row::WClass] = inspectorText(windows.classNameOf(w));
    text[Row::WCaption] = inspectorText(windows.textOf(w));

    const platform::WindowId p = windows.parentOf(w);
    text[Row::PHandle] = handleText(p);
    text[Row::PCaption] = inspectorText(windows.textOf(p));
    text[Row::PClass] = p != 0 ? inspectorText(windows.classNameOf(p)) : QString();

    platform::WindowId a = p;
    // With parents 5 to 3 to 2 to 0, w is 5, p is 3 and a ends as 2. A parent already in seen is
    // not taken, so a stays at the last new window.
    std::set<platform::WindowId> seen{w, a};
    while (a != 0 && seen.size() < longestChain) {
        const platform::WindowId next = windows.parentOf(a);
        if (next == 0 || !seen.insert(next).second)
            break;
        a = next;
    }
    text[Row::AHandle] = handleText(a);
    text[Row::AClass] = a != 0 ? inspectorText(windows.classNameOf(a)) : QString();
    text[Row::ACaption] = inspectorText(windows.textOf(a));
    return values;
}

} // namespace zandle::tools
