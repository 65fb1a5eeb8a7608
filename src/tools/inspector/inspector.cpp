// The window inspector's handler: the panel switched, the values followed on a timer.
#include "inspector.h"

#include "shell/toolcontext.h"
#include "window_inspection.h"

#include <QLabel>

namespace zandle::tools {

namespace {

// Stands in where the program does not run on X11: no window anywhere.
class NoWindows : public platform::WindowQuery
{
public:
    platform::WindowId windowAtPointer() override { return 0; }
    platform::WindowId parentOf(platform::WindowId) override { return 0; }
    QString classNameOf(platform::WindowId) override { return {}; }
    QString textOf(platform::WindowId) override { return {}; }
};

// The first of the nine value labels (Label10 to Label18).
constexpr int firstValueLabel = 10;

} // namespace

Inspector::Inspector(shell::ToolContext &context) : Inspector(context, nullptr) {}

Inspector::Inspector(shell::ToolContext &context, std::unique_ptr<platform::WindowQuery> windows,
                     std::chrono::milliseconds every)
    : m_context(context), m_windows(std::move(windows))
{
    m_timer.setInterval(every);
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Inspector::update);
}

Inspector::~Inspector() = default;

platform::WindowQuery &Inspector::windows()
{
    if (!m_windows)
        m_windows = platform::makeX11WindowQuery();
    if (!m_windows)
        m_windows = std::make_unique<NoWindows>();
    return *m_windows;
}

void Inspector::click()
{
    // The toolbox switches its panel and the flags (or only gives another
    // open panel's button the focus).
    m_context.toolbox().openOrClosePanel(shell::Panel::Inspector);
    if (!m_context.toolbox().inspectorRunning()) {
        m_timer.stop();
        return;
    }
    if (!m_timer.isActive()) {
        m_timer.start();
        update();
    }
}

void Inspector::update()
{
    // A report shown by an update lets the timer run again beneath it.
    if (m_updating)
        return;
    shell::ToolboxActions &toolbox = m_context.toolbox();
    if (!toolbox.inspectorRunning()) {
        m_timer.stop();
        return;
    }
    m_updating = true;
    InspectorValues values;
    StepRunner steps;
    steps.step([&] { values = inspectWindowUnderPointer(windows()); }).step([&] {
        for (int row = 0; row < 9; ++row) {
            QLabel *label = toolbox.inspectorLabel(firstValueLabel + row);
            const QString &text = values.text[static_cast<std::size_t>(row)];
            if (!label || label->text() == text)
                continue;
            label->setText(text);
            // What a screen reader reads out is the value, not only the
            // row's name.
            label->setAccessibleDescription(text);
        }
    });
    const QString place = shell::placeTextOf(shell::ToolboxButton::cmdShow);
    const auto outcome =
        steps.run([&](const VbError &error) { return m_context.ui().reportError(error, place); });
    if (outcome == StepRunner::Outcome::Aborted || outcome == StepRunner::Outcome::Ended) {
        // The panel and its flags stay; the next click switches it off.
        m_timer.stop();
        m_context.ui().setNormalPointer();
    }
    m_updating = false;
}

} // namespace zandle::tools
