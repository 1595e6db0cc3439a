/*
 * Runs MIDI learn in the editor with one component that both catches right clicks anywhere on the
 * canvas and draws the notice strip. A mouse listener on the canvas maps the clicked control to a
 * parameter row and opens an asynchronous menu; the picked item goes to choose, which calls
 * MidiLearn and refreshes. A 10 Hz timer compares MidiLearn's revision and notice count with the
 * last ones shown, and refresh then rewrites tooltips when the revision moved and shows, replaces
 * or clears the notice.
 */
#include "ui/editor/MidiLearnMenu.h"

#include "plugin/MidiLearn.h"
#include "ui/controls/ParameterAccess.h"
#include "ui/look/Look.h"
#include "ui/look/Palette.h"
#include "ui/matrix/MatrixView.h"

namespace qm::ui {

namespace {
// Over the top of the keyboard, centred on the canvas; it takes no clicks.
const juce::Rectangle<int> kNoticeBounds { 300, 722, 680, 24 };
constexpr float kNoticeCorner = 6.0f;
constexpr float kNoticeFont = 12.0f;
constexpr int kNoticeTextInset = 10;

// Property key under which each control's own tooltip is remembered, so the MIDI line is added to
// that base each time rather than piled onto the previous text.
const juce::Identifier kTooltipBase { "qmTooltipBase" };

juce::String controllerText(int controller) { return "CC " + juce::String(controller); }
} // namespace

MidiLearnMenu::MidiLearnMenu(MidiLearn& midiLearn, juce::Component& canvasToWatch)
    : learn(midiLearn)
    , canvas(canvasToWatch)
{
    setInterceptsMouseClicks(false, false);
    setBounds(kNoticeBounds);
    // addChildComponent leaves the strip hidden until showNotice gives it a text.
    canvas.addChildComponent(*this);
    // Passing true makes the listener hear mouse events from every nested child of the canvas as
    // well.
    canvas.addMouseListener(&rightButton, true);
    shownNotices = learn.noticeCount(); // an earlier window's notice is not shown again
    refresh();
    startTimerHz(kRefreshHz);
}

MidiLearnMenu::~MidiLearnMenu()
{
    stopTimer();
    // The listener is a member of this object, so it must leave the canvas before it is destroyed.
    canvas.removeMouseListener(&rightButton);
}

void MidiLearnMenu::RightButton::mouseDown(const juce::MouseEvent& e)
{
    if (!e.mods.isPopupMenu())
        return;
    int row = parameterRowAt(e.eventComponent);
    // A matrix view holds many parameters, so the cell under the pointer gives the row; a negative
    // row means nothing to learn and the click is ignored.
    if (const auto* matrix = dynamic_cast<const MatrixView*>(e.eventComponent); matrix != nullptr)
        row = matrix->cellAt(e.x, e.y).param; // a row per cell
    if (row < 0)
        return;
    // The menu is asynchronous and can close after this component is gone; the safe pointer turns
    // into null then, and item 0 means the menu was dismissed without a choice.
    juce::Component::SafePointer<MidiLearnMenu> self(&owner);
    owner.menuFor(row).showMenuAsync(juce::PopupMenu::Options().withMousePosition(), [self, row](int item) {
        if (self != nullptr && item != 0)
            self->choose(row, item);
    });
}

juce::PopupMenu MidiLearnMenu::menuFor(int row) const
{
    juce::PopupMenu menu;
    menu.addSectionHeader(rowDef(row).name);
    if (learn.learningRow() == row)
        menu.addItem(stopItem, "Stop learning");
    else
        menu.addItem(learnItem, "Learn MIDI CC");
    const int controller = learn.controllerOf(row);
    // Forget is greyed out when the row has no controller, when controllerOf returns a negative
    // value.
    menu.addItem(forgetItem, controller >= 0 ? "Forget MIDI CC (" + controllerText(controller) + ")" : "Forget MIDI CC",
                 controller >= 0);
    return menu;
}

void MidiLearnMenu::choose(int row, int item)
{
    switch (item)
    {
        case learnItem: learn.startLearning(row); break;
        case stopItem: learn.stopLearning(); break;
        case forgetItem: learn.forget(row); break;
        default: break;
    }
    refresh();
}

void MidiLearnMenu::timerCallback()
{
    // Also refreshes while a notice is showing, so that it can expire after kNoticeMs even when
    // nothing else changed.
    if (learn.revision() != shownRevision || learn.noticeCount() != shownNotices || notice.isNotEmpty())
        refresh();
}

void MidiLearnMenu::refresh()
{
    // The tooltip walk visits every child of the canvas, so it runs only when the assignments'
    // revision changed.
    if (learn.revision() != shownRevision)
    {
        shownRevision = learn.revision();
        updateTooltips(canvas);
    }
    const int learning = learn.learningRow();
    // The learning text takes priority and stays while learning lasts; waiting makes the first
    // refresh after learning ends clear it, unless a new notice arrives then.
    if (learning >= 0)
    {
        waiting = true;
        showNotice("Move a controller to assign it to " + juce::String(rowDef(learning).name)
                   + "  (right-click it again to stop)");
    }
    else if (learn.noticeCount() != shownNotices)
    {
        shownNotices = learn.noticeCount();
        waiting = false;
        showNotice(learn.lastNotice());
    }
    else if (waiting || (notice.isNotEmpty() && juce::Time::getMillisecondCounter() - noticeShownAt > kNoticeMs))
    {
        waiting = false;
        showNotice({});
    }
}

void MidiLearnMenu::showNotice(const juce::String& text)
{
    // The time is taken only when the text changes, so showing the same text again keeps its
    // original start.
    if (text != notice)
        noticeShownAt = juce::Time::getMillisecondCounter();
    notice = text;
    setVisible(notice.isNotEmpty());
    repaint();
}

void MidiLearnMenu::updateTooltips(juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        const int row = markedParameterRow(*child);
        // Only controls that take tooltips and carry a parameter row are rewritten; the recursion
        // below still visits every child.
        if (auto* client = dynamic_cast<juce::SettableTooltipClient*>(child); client != nullptr && row >= 0)
        {
            auto& remembered = child->getProperties();
            // The first visit stores the control's own tooltip, and later visits rebuild from it,
            // so the MIDI line appears at most once.
            if (!remembered.contains(kTooltipBase))
                remembered.set(kTooltipBase, client->getTooltip());
            const juce::String base = remembered[kTooltipBase].toString();
            const int controller = learn.controllerOf(row);
            client->setTooltip(controller >= 0 ? base + "\nMIDI: " + controllerText(controller) : base);
        }
        updateTooltips(*child);
    }
}

void MidiLearnMenu::paint(juce::Graphics& g)
{
    // Inset by half a pixel so the 1-pixel outline lies on pixel centres inside the bounds.
    const auto r = getLocalBounds().toFloat().reduced(0.5f);
    g.setColour(Palette::display.withAlpha(0.92f));
    g.fillRoundedRectangle(r, kNoticeCorner);
    g.setColour(Palette::accent);
    g.drawRoundedRectangle(r, kNoticeCorner, 1.0f);
    g.setColour(Palette::text);
    g.setFont(boldFont(kNoticeFont));
    g.drawFittedText(notice, getLocalBounds().reduced(kNoticeTextInset, 0), juce::Justification::centred, 1);
}

} // namespace qm::ui
