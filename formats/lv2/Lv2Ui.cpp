/*
 * Puts the processor's editor into the window the LV2 host gives and keeps host and editor in
 * step. Parameter moves made on the message thread go to the host's control port at once. Moves
 * made on other threads only set a flag in `pending`, which idle() flushes after running JUCE's
 * pending events. Sizes go both ways: the editor's own resizes go to the host through
 * requestResize(), and the host's resizes come in through hostResize(). `hostRequestedResize`
 * stops a resize the host started from being reported back to it.
 */
#include "formats/lv2/Lv2Ui.h"

#include "formats/lv2/Lv2Instance.h"
#include "formats/lv2/Lv2PortLayout.h"

namespace qm::lv2 {

Lv2Ui::Lv2Ui(Lv2Instance& owner, const Host& hostFeatures)
    : instance(owner)
    , host(hostFeatures)
    , editor(owner.getProcessor().createEditorIfNeeded())
{
    if (editor == nullptr)
        return;
    // The editor's bounds in this component's coordinates, so a scaled editor still gives the
    // right window size.
    const auto bounds = getLocalArea(editor.get(), editor->getLocalBounds());
    setSize(bounds.getWidth(), bounds.getHeight());
    addAndMakeVisible(*editor);
    setOpaque(true);
    setVisible(false);
    removeFromDesktop();
    addToDesktop(0, host.parent);
    // The editor is listened to only once the window sits in the host's parent, so a resize cannot
    // ask the host for a size before there is a window.
    editor->addComponentListener(this);
    setVisible(true);
    editor->setScaleFactor(host.scaleFactor);
    requestResize();
    // Parameter callbacks are enabled last, once the host's functions and the window are in place.
    instance.getProcessor().addListener(this);
}

Lv2Ui::~Lv2Ui()
{
    // The listeners are removed before the editor is destroyed, so no callback reaches an editor
    // that is half gone.
    instance.getProcessor().removeListener(this);
    if (editor != nullptr)
        editor->removeComponentListener(this);
    editor.reset();
}

void Lv2Ui::writePort(int row, float plain)
{
    if (host.write != nullptr)
        host.write(host.controller, parameterPort(row), sizeof(float), 0, &plain);
}

void Lv2Ui::writePending()
{
    // exchange(false) clears each flag as it reads it, so a move flagged after the read waits for
    // the next idle and is not lost; the value written is the current one, not the one at the time
    // of the move.
    for (int row = 0; row < kNumParams; ++row)
        if (pending[static_cast<size_t>(row)].exchange(false))
            writePort(row, instance.controlPorts().plainValue(row));
}

void Lv2Ui::touch(int row, bool grabbed)
{
    if (host.touch != nullptr && host.touch->touch != nullptr)
        host.touch->touch(host.touch->handle, parameterPort(row), grabbed);
}

void Lv2Ui::audioProcessorParameterChanged(juce::AudioProcessor*, int index, float)
{
    if (index < 0 || index >= kNumParams || ControlPortInput::applyingHostValue())
        return;
    if (juce::MessageManager::existsAndIsCurrentThread())
        writePort(index, instance.controlPorts().plainValue(index));
    else
        pending[static_cast<size_t>(index)].store(true);
}

void Lv2Ui::audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index)
{
    if (index >= 0 && index < kNumParams && juce::MessageManager::existsAndIsCurrentThread())
        touch(index, true);
}

void Lv2Ui::audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index)
{
    if (index >= 0 && index < kNumParams && juce::MessageManager::existsAndIsCurrentThread())
        touch(index, false);
}

void Lv2Ui::idle()
{
    eventLoop->processPendingEvents();
    writePending();
}

int Lv2Ui::hostResize(int width, int height)
{
    // The flag keeps the editor's resulting resize from being reported back to the host as a
    // request of its own; 0 is LV2's success result.
    const juce::ScopedValueSetter<bool> scope(hostRequestedResize, true);
    setSize(width, height);
    return 0;
}

void Lv2Ui::resized()
{
    const juce::ScopedValueSetter<bool> scope(hostRequestedResize, true);
    if (editor != nullptr)
    {
        const auto area = editor->getLocalArea(this, getLocalBounds());
        editor->setBoundsConstrained({ area.getWidth(), area.getHeight() });
    }
}

void Lv2Ui::componentMovedOrResized(juce::Component&, bool, bool wasResized)
{
    if (!hostRequestedResize && wasResized)
        requestResize();
}

void Lv2Ui::requestResize()
{
    if (editor == nullptr)
        return;
    const auto bounds = getLocalArea(editor.get(), editor->getLocalBounds());
    if (host.resize != nullptr && host.resize->ui_resize != nullptr)
        host.resize->ui_resize(host.resize->handle, bounds.getWidth(), bounds.getHeight());
    // The window takes the editor's size even when the host offers no resize function.
    setSize(bounds.getWidth(), bounds.getHeight());
    repaint();
}

} // namespace qm::lv2
