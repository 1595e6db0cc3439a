// The editor's 30 Hz tick with nothing changing: the work an idle window
// does thirty times a second.
#include "plugin/QuenmoraProcessor.h"
#include "ui/editor/QuenmoraEditor.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace qm::bench {

void BM_EditorIdleTick(benchmark::State& state)
{
    QuenmoraProcessor processor;
    processor.setPlayConfigDetails(0, 2, 44100.0, 512);
    processor.prepareToPlay(44100.0, 512);
    auto editor = std::make_unique<qm::ui::QuenmoraEditor>(processor);
    editor->updateFromProcessor();
    for (auto _ : state)
        editor->updateFromProcessor();
    editor.reset();
}

BENCHMARK(BM_EditorIdleTick)->Unit(benchmark::kMicrosecond);

} // namespace qm::bench
