// Paint time of the editor's displays and controls, at zoom 1 and 2.5.
#include "plugin/QuenmoraProcessor.h"
#include "ui/controls/Knob.h"
#include "ui/look/Look.h"
#include "ui/look/Palette.h"
#include "ui/matrix/MatrixView.h"
#include "ui/views/CycleView.h"
#include "ui/views/EnvView.h"
#include "ui/views/FilterView.h"
#include "ui/views/LfoView.h"
#include "ui/views/WaveView.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace qm::bench {

namespace p = qm::param;

// One processor for all benchmarks, prepared so that wave sets exist, with
// some modulation so the matrix draws bars.
QuenmoraProcessor& sharedProcessor()
{
    // Built by the lambda on the first call and kept until the process exits, so every benchmark
    // paints against the same processor state.
    static std::unique_ptr<QuenmoraProcessor> processor = [] {
        auto pr = std::make_unique<QuenmoraProcessor>();
        pr->setPlayConfigDetails(0, 2, 44100.0, 512);
        pr->prepareToPlay(44100.0, 512);
        // Values are in each parameter's own units and are converted to 0..1 before being set.
        for (const auto& [row, value] : { std::pair { p::modvcf, 40.0f },
                                          { p::lfowav, -60.0f },
                                          { p::keyvcf, 80.0f },
                                          { p::wavosc, 12.0f },
                                          { p::wavsub, 20.0f } })
        {
            auto* parameter = pr->parameters.getParameter(qm::paramDefs[row].id);
            parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
        }
        return pr;
    }();
    return *processor;
}

// Paints the component into an image of its size at the zoom, as the
// editor's scaled canvas would. change() runs before each paint.
void paintLoop(benchmark::State& state, juce::Component& component, const std::function<void(int)>& change = {})
{
    // The argument is in tenths: 25 gives 2.5.
    const float zoom = static_cast<float>(state.range(0)) / 10.0f;
    // Rounded to whole pixels: a 354 × 152 view at 2.5 becomes 885 × 380. The image is cleared
    // once, at creation, and each frame paints over the last.
    juce::Image image(juce::Image::ARGB, juce::roundToInt(static_cast<float>(component.getWidth()) * zoom),
                      juce::roundToInt(static_cast<float>(component.getHeight()) * zoom), true,
                      juce::SoftwareImageType());
    int frame = 0;
    for (auto _ : state)
    {
        // frame counts the iterations, so change() can vary what each paint shows.
        if (change)
            change(frame++);
        // A fresh Graphics for each frame, with the zoom applied before the component paints.
        juce::Graphics g(image);
        g.addTransform(juce::AffineTransform::scale(zoom));
        component.paintEntireComponent(g, true);
        benchmark::ClobberMemory();
    }
}

void setWave(float wave)
{
    auto* parameter = sharedProcessor().parameters.getParameter("wavosc");
    parameter->setValueNotifyingHost(parameter->convertTo0to1(wave));
}

void BM_WaveViewCached(benchmark::State& state)
{
    qm::ui::WaveView view(sharedProcessor());
    view.setSize(354, 152);
    // The first change() moves it to 20; positions then cycle through 20..39.
    view.setLivePos(30);
    paintLoop(state, view, [&](int frame) { view.setLivePos(20 + frame % 20); }); // the live wave moves
}

void BM_WaveViewRedrawn(benchmark::State& state)
{
    qm::ui::WaveView view(sharedProcessor());
    view.setSize(354, 152);
    // Alternating 12 and 13 changes the wave on every frame, so no paint reuses the last one.
    paintLoop(state, view, [](int frame) { setWave(static_cast<float>(frame % 2 == 0 ? 12 : 13)); });
    // Restores 12, the value sharedProcessor set, because later benchmarks share the processor.
    setWave(12.0f);
}

void BM_CycleView(benchmark::State& state)
{
    qm::ui::CycleView view(sharedProcessor(), false);
    view.setSize(178, 74);
    paintLoop(state, view);
}

void BM_EnvView(benchmark::State& state)
{
    qm::ui::EnvView view(sharedProcessor());
    view.setSize(372, 92);
    paintLoop(state, view);
}

void BM_LfoView(benchmark::State& state)
{
    qm::ui::LfoView view(sharedProcessor());
    view.setSize(162, 54);
    paintLoop(state, view);
}

void BM_FilterView(benchmark::State& state)
{
    qm::ui::FilterView view(sharedProcessor());
    view.setSize(280, 120);
    // The live cutoff cycles through 30..45, one step per frame.
    paintLoop(state, view, [&](int frame) { view.setLiveCutoff(30.0f + static_cast<float>(frame % 16)); });
}

void BM_MatrixView(benchmark::State& state)
{
    qm::ui::MatrixView view(sharedProcessor());
    view.setSize(354, 184);
    paintLoop(state, view);
}

void BM_Knob(benchmark::State& state)
{
    qm::ui::Knob knob(sharedProcessor().parameters, p::cutoff, "CUTOFF", false);
    knob.setSize(66, 63);
    paintLoop(state, knob);
}

// Zoom as tenths: 10 = 1.0, 25 = 2.5.
BENCHMARK(BM_WaveViewCached)->Arg(10)->Arg(25)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveViewRedrawn)->Arg(10)->Arg(25)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CycleView)->Arg(10)->Arg(25)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnvView)->Arg(10)->Arg(25)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LfoView)->Arg(10)->Arg(25)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FilterView)->Arg(10)->Arg(25)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MatrixView)->Arg(10)->Arg(25)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Knob)->Arg(10)->Arg(25)->Unit(benchmark::kMicrosecond);

} // namespace qm::bench

int main(int argc, char** argv)
{
    // The Look is installed as the default before any component is built, and removed before it
    // goes out of scope.
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    qm::ui::Look look;
    juce::LookAndFeel::setDefaultLookAndFeel(&look);
    benchmark::Initialize(&argc, argv);
    // Unknown command-line arguments end the run with 1 before any benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    return 0;
}
