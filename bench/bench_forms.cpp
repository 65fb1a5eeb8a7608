// The host's forms when they hold many controls: naming a new control on a
// form of N controls, and adding controls to a form that is shown.
#include "devhost/component.h"
#include "devhost/designobject.h"
#include "devhost/formview.h"
#include "devhost/properties.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using devhost::Component;
using devhost::DesignObject;

const devhost::ClassInfo &label()
{
    return *devhost::classes::control(QStringLiteral("label"));
}

// A form holding Label1 to LabelN, built as a form file is read, so that
// the set-up costs nothing near what is measured.
std::unique_ptr<Component> formOf(int controls)
{
    auto component = Component::newForm(QStringLiteral("Form1"));
    auto form = DesignObject::newForm(QStringLiteral("Form1"));
    for (int i = 1; i <= controls; ++i)
        form->addChild(DesignObject::newControl(label(), QStringLiteral("Label%1").arg(i), i - 1));
    component->setForm(std::move(form));
    return component;
}

// One AddControl on a form of N labels named without a gap, so that the
// new name is the one after them all.
void BM_AddControl(benchmark::State &state)
{
    const int controls = static_cast<int>(state.range(0));
    constexpr int addsPerForm = 2000;
    std::unique_ptr<Component> component;
    int added = addsPerForm;
    for (auto _ : state) {
        if (added == addsPerForm) {
            state.PauseTiming();
            component = formOf(controls);
            added = 0;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(component->addControl(label()));
        ++added;
    }
}

BENCHMARK(BM_AddControl)->Arg(1000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// 1,000 labels added one by one to a form whose view is shown, the view
// brought up to date after each as the host's event loop does.
void BM_AddLabelsToShownForm(benchmark::State &state)
{
    const int labels = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto component = Component::newForm(QStringLiteral("Form1"));
        auto view = std::make_unique<devhost::FormView>(*component);
        view->show();
        QApplication::processEvents();
        state.ResumeTiming();
        for (int i = 0; i < labels; ++i) {
            component->addControl(label());
            QApplication::processEvents();
        }
        state.PauseTiming();
        view.reset();
        component.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_AddLabelsToShownForm)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
