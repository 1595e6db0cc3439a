// The editor in an LV2 host's window (X11, embedded in the parent the host
// gives). Parameter moves made in the editor, its library and its MIDI
// learn reach the host as writes to the parameters' control ports, within
// touch gestures where the host offers them, so the host's controls follow
// and its automation can record them.
#pragma once

#include "formats/lv2/Lv2JuceHeaders.h"

#include "params/ParamDefs.h"

#include <lv2/ui/ui.h>

#include <array>
#include <atomic>

namespace qm::lv2 {

class Lv2Instance;

class Lv2Ui final : private juce::Component, private juce::ComponentListener, private juce::AudioProcessorListener
{
public:
    struct Host
    {
        LV2UI_Write_Function write = nullptr;
        LV2UI_Controller controller = nullptr;
        void* parent = nullptr;
        const LV2UI_Resize* resize = nullptr;
        const LV2UI_Touch* touch = nullptr;
        float scaleFactor = 1.0f;
    };

    Lv2Ui(Lv2Instance& instance, const Host& host);
    ~Lv2Ui() override;

    bool hasEditor() const { return editor != nullptr; }
    LV2UI_Widget widget() { return reinterpret_cast<LV2UI_Widget>(getWindowHandle()); }

    void idle();
    int hostResize(int width, int height);

private:
    void writePort(int row, float plain);
    void writePending();
    void touch(int row, bool grabbed);
    void requestResize();

    void resized() override;
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::black); }
    void componentMovedOrResized(juce::Component&, bool, bool wasResized) override;

    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override;
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override;
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}

    // The host's UI thread is JUCE's message thread while an editor is open.
    juce::SharedResourcePointer<juce::HostDrivenEventLoop> eventLoop;
    Lv2Instance& instance;
    Host host;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    bool hostRequestedResize = false;
    // Moves made off the message thread wait here for the next idle call.
    std::array<std::atomic<bool>, kNumParams> pending {};
};

} // namespace qm::lv2
