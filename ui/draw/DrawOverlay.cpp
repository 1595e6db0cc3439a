/*
 * Runs the user-wavetable drawing page. An edit buffer of four key waves is copied from the
 * processor's current sound, changed by mouse strokes, shaping buttons or copying the current
 * wave, and handed back through setUserWave. Strokes only mark the buffer dirty: commitPending
 * hands it on at release, on the timer while the page is visible and when it is hidden. Button
 * operations commit at once. The constructor builds the operation row in the order layoutPanel
 * relies on: copy first, the shaping operations, then the use-table button, which is laid out at
 * the right edge.
 */
#include "ui/draw/DrawOverlay.h"

#include "plugin/QuenmoraProcessor.h"
#include "ui/controls/ParameterAccess.h"
#include "ui/look/Palette.h"
#include "wavetables/TableNumbers.h"

namespace qm::ui {

namespace {
constexpr int kPanelWidth = 940;
constexpr int kPanelHeight = 470;
constexpr int kMargin = 20;
constexpr int kKeyRowTop = 44;
constexpr int kKeyButtonWidth = 150;
constexpr int kButtonHeight = 28;
constexpr int kKeyGap = 8;
constexpr int kAreaTop = 82;
constexpr int kAreaHeight = 300;
constexpr int kOperationRowGap = 12;
constexpr int kOperationMinWidth = 56;
constexpr int kOperationGap = 6;
constexpr int kHelpTop = 440;
constexpr int kHelpHeight = 16;
constexpr float kHelpFont = 11.0f;
constexpr float kAreaCorner = 6.0f;
constexpr float kGridAlpha = 0.4f;
constexpr int kGridColumns = 8;
constexpr float kOtherKeyAlpha = 0.35f;
constexpr float kBarAlpha = 0.25f;
constexpr float kBarGap = 0.5f;
constexpr float kTopLine = 2.0f;
constexpr int kCleanBits = 2; // the clean converter: copied waves are not quantised

const char* const kCopyText = "COPY CURRENT WAVE";
const char* const kUseTableText = "USE USER TABLE";
const char* const kHelp = "Draw with the mouse. Keys are interpolated across 64 wave positions (0 / 21 / 42 / 63) - "
                          "scan them with Waves Osc, Env1>Waves or modulation.";

// Pairs a caption with the operation its button applies; addOperation turns each entry into a
// button.
struct OperationButton
{
    const char* text;
    WaveOperation operation;
};
// In the order of the button row, after "COPY CURRENT WAVE".
const OperationButton kOperations[] = {
    { "SINE", WaveOperation::sine },
    { "SAW", WaveOperation::saw },
    { "SQUARE", WaveOperation::square },
    { "INVERT", WaveOperation::invert },
    { "SMOOTH", WaveOperation::smooth },
    { "NORMALIZE", WaveOperation::normalize },
    { "MIRROR HALF", WaveOperation::mirrorHalf },
};
} // namespace

DrawOverlay::DrawOverlay(QuenmoraProcessor& owner) : Overlay("WAVE DRAW  -  USER WAVETABLE"), processor(owner)
{
    // The page starts from the processor's current waves rather than the zeroed default buffer.
    copyFromProcessor();
    for (int k = 0; k < kUserKeys; ++k)
    {
        auto button = std::make_unique<juce::TextButton>("KEY " + juce::String(k + 1) + "  (POS "
                                                         + juce::String(kKeyPositions[k]) + ")");
        // selectKey sets the lit state of every key button so only the selected one is lit; a
        // click must not flip it on its own.
        button->setClickingTogglesState(false);
        button->onClick = [this, k] { selectKey(k); };
        addAndMakeVisible(*button);
        keyButtons[static_cast<size_t>(k)] = std::move(button);
    }
    // Key 0 starts lit, matching selectedKey's initial value.
    keyButtons[0]->setToggleState(true, juce::dontSendNotification);

    auto copy = std::make_unique<juce::TextButton>(kCopyText);
    copy->onClick = [this] { copyCurrentWave(); };
    addAndMakeVisible(*copy);
    // The copy button goes in first and the use-table button last, which layoutPanel places at the
    // right edge.
    operationButtons.push_back(std::move(copy));
    for (const auto& op : kOperations)
        addOperation(op.text, op.operation);
    auto use = std::make_unique<juce::TextButton>(kUseTableText);
    use->onClick = [this] { useUserTable(); };
    addAndMakeVisible(*use);
    operationButtons.push_back(std::move(use));
}

DrawOverlay::~DrawOverlay() { stopTimer(); }

void DrawOverlay::addOperation(const char* text, WaveOperation operation)
{
    auto button = std::make_unique<juce::TextButton>(text);
    button->onClick = [this, operation] { apply(operation); };
    addAndMakeVisible(*button);
    operationButtons.push_back(std::move(button));
}

juce::TextButton* DrawOverlay::findButton(const juce::String& text)
{
    // Only operation buttons are searched, and the first matching caption wins; null when none
    // matches.
    for (auto& b : operationButtons)
        if (b->getButtonText() == text)
            return b.get();
    return nullptr;
}

void DrawOverlay::copyFromProcessor() { keys = processor.currentSound().userWave; }

void DrawOverlay::commit()
{
    processor.setUserWave(keys);
    // Clearing dirty lets timer ticks and release skip the hand-over until the next stroke.
    dirty = false;
}

void DrawOverlay::commitPending()
{
    if (dirty)
        commit();
}

void DrawOverlay::timerCallback() { commitPending(); }

// The timer runs only while the page is shown, so a closed page costs nothing.
void DrawOverlay::visibilityChanged()
{
    if (isVisible())
        startTimerHz(kTimerHz);
    else
    {
        stopTimer();
        // Hiding hands on any strokes the timer had not yet passed.
        commitPending();
    }
}

void DrawOverlay::selectKey(int k)
{
    // Out-of-range indices are clamped, so k 7 selects key 3.
    selectedKey = juce::jlimit(0, kUserKeys - 1, k);
    for (int i = 0; i < kUserKeys; ++i)
        keyButtons[static_cast<size_t>(i)]->setToggleState(i == selectedKey, juce::dontSendNotification);
    repaint();
}

void DrawOverlay::apply(WaveOperation operation)
{
    applyWaveOperation(operation, key(selectedKey));
    // Operations commit at once rather than waiting for the timer.
    commit();
    repaint();
}

void DrawOverlay::copyCurrentWave()
{
    auto& tree = processor.parameters;
    // Parameters are read as plain values and truncated to pick model, table and wave position.
    const int model = static_cast<int>(plainValue(tree, qm::param::model));
    const int table = static_cast<int>(plainValue(tree, qm::param::wt));
    const int wave = static_cast<int>(plainValue(tree, qm::param::wavosc));
    std::array<int32_t, kKeySamples> out {};
    // The user table is rendered from this edit buffer, so copying from it includes strokes not
    // yet committed.
    if (table == qm::kUserTable)
        qm::makeUserWave(keys.data(), wave, kCleanBits, out.data());
    else
        qm::makeWave(model, qm::clampTable(model, table), wave, kCleanBits, out.data(),
                     qm::slotIsOn(plainValue(tree, qm::param::legacy)));
    int8_t* q = key(selectedKey);
    // Each computed 16-bit sample is scaled to the 8-bit key range, overwriting the selected key.
    for (int i = 0; i < kKeySamples; ++i)
        q[i] = keySampleFromWave(out[static_cast<size_t>(i)]);
    commit();
    repaint();
}

void DrawOverlay::useUserTable()
{
    // The processor holds the page's waves before the table parameter switches to the user table.
    commit();
    if (auto* parameter = parameterOf(processor.parameters, qm::param::wt))
        setPlainValueAsGesture(*parameter, static_cast<float>(qm::kUserTable));
}

void DrawOverlay::layoutPanel()
{
    const auto p = centrePanel(kPanelWidth, kPanelHeight);
    // Floored at zero so a panel narrower than its margins gets no negative sizes.
    const int inner = std::max(0, p.getWidth() - 2 * kMargin);

    int x = p.getX() + kMargin;
    int r = inner;
    // Each key button takes up to kKeyButtonWidth from the remaining width r, and gaps shrink as r
    // runs out; with inner 900, four buttons and gaps use 4 × 158 = 632.
    for (auto& button : keyButtons)
    {
        const int w = std::min(r, kKeyButtonWidth);
        button->setBounds(x, p.getY() + kKeyRowTop, w, kButtonHeight);
        const int gap = std::min(r - w, kKeyGap);
        x += w + gap;
        r -= w + gap;
    }

    area = { p.getX() + kMargin, p.getY() + kAreaTop, inner, kAreaHeight };

    // Every operation button as wide as its text needs (the framework's
    // button text would squeeze or wrap otherwise), the last one at the right.
    const int rowY = area.getBottom() + kOperationRowGap;
    x = p.getX() + kMargin;
    const int right = x + inner;
    // Construction always adds nine operation buttons, so last is a valid index.
    const size_t last = operationButtons.size() - 1;
    for (size_t i = 0; i < last; ++i)
    {
        // Buttons before the last are cut to the room left before the right edge, down to zero
        // width.
        const int w = std::min(std::max(0, right - x), buttonWidthForText(*operationButtons[i]));
        operationButtons[i]->setBounds(x, rowY, w, kButtonHeight);
        x += w + kOperationGap;
    }
    const int w = std::min(inner, buttonWidthForText(*operationButtons[last]));
    operationButtons[last]->setBounds(right - w, rowY, w, kButtonHeight);
}

int DrawOverlay::buttonWidthForText(juce::TextButton& button) const
{
    const juce::Font font = getLookAndFeel().getTextButtonFont(button, kButtonHeight);
    // The measured caption rounded up plus kButtonTextRoom, never below kOperationMinWidth.
    const int text = juce::roundToInt(std::ceil(font.getStringWidthFloat(button.getButtonText())));
    return std::max(kOperationMinWidth, text + kButtonTextRoom);
}

void DrawOverlay::paint(juce::Graphics& g)
{
    Overlay::paint(g);
    const auto a = area.toFloat();
    g.setColour(Palette::display);
    g.fillRoundedRectangle(a, kAreaCorner);

    const float c = a.getY() + a.getHeight() / 2.0f;
    g.setColour(Palette::outline.withAlpha(kGridAlpha));
    for (int i = 1; i < kGridColumns; ++i)
        g.drawVerticalLine(juce::roundToInt(a.getX() + static_cast<float>(i) * a.getWidth() / kGridColumns), a.getY(),
                           a.getBottom());
    g.drawHorizontalLine(juce::roundToInt(c), a.getX(), a.getRight());

    // A sample of 127 reaches kDrawScale of the area height from the centre: in a 300-pixel area,
    // 0.46 × 300 = 138 pixels, the mapping sampleValueAt inverts.
    const float scale = a.getHeight() * static_cast<float>(kDrawScale) / kSampleMax;
    auto yOf = [c, scale](int8_t v) { return c - static_cast<float>(v) * scale; };
    const float bw = a.getWidth() / kKeySamples;

    g.setColour(Palette::textDim.withAlpha(kOtherKeyAlpha));
    // Other keys are drawn first as faint polylines through column centres, so the selected key's
    // bars cover them.
    for (int k = 0; k < kUserKeys; ++k)
    {
        if (k == selectedKey)
            continue;
        const int8_t* q = key(k);
        juce::Path path;
        for (int i = 0; i < kKeySamples; ++i)
        {
            const float px = a.getX() + (static_cast<float>(i) + 0.5f) * bw;
            if (i == 0)
                path.startNewSubPath(px, yOf(q[i]));
            else
                path.lineTo(px, yOf(q[i]));
        }
        g.strokePath(path, juce::PathStrokeType(1.0f));
    }

    const int8_t* q = key(selectedKey);
    for (int i = 0; i < kKeySamples; ++i)
    {
        const float yv = yOf(q[i]);
        const float bx = a.getX() + static_cast<float>(i) * bw;
        g.setColour(Palette::accent.withAlpha(kBarAlpha));
        // Each bar fills from the centre line to the sample, up for positive and down for negative
        // values, with a small gap between columns; a line at the value caps it.
        g.fillRect(bx, std::min(yv, c), bw - kBarGap, std::abs(yv - c));
        g.setColour(Palette::accent);
        g.fillRect(bx, yv - kTopLine / 2.0f, bw, kTopLine);
    }

    const auto p = getPanel();
    g.setColour(Palette::textDim);
    g.setFont(juce::Font(kHelpFont));
    g.drawText(kHelp, p.getX() + kMargin, p.getY() + kHelpTop, std::max(0, p.getWidth() - 2 * kMargin), kHelpHeight,
               juce::Justification::centredLeft, true);
}

void DrawOverlay::mouseDown(const juce::MouseEvent& e)
{
    // Hiding the page also hands on pending strokes through visibilityChanged.
    if (!getPanel().contains(e.getPosition()))
    {
        setVisible(false);
        return;
    }
    if (!area.contains(e.getPosition()))
        return;
    // A click sets one sample and becomes the start of the next drag segment.
    key(selectedKey)[sampleIndexAt(e.position.x, area)] = static_cast<int8_t>(sampleValueAt(e.position.y, area));
    lastX = e.x;
    lastY = e.y;
    dirty = true;
    repaint();
}

void DrawOverlay::mouseDrag(const juce::MouseEvent& e)
{
    // A stroke that began inside keeps drawing when the mouse leaves the area, since indices and
    // values clamp at the edges.
    if (!getPanel().contains(e.getMouseDownPosition()) || !area.contains(e.getMouseDownPosition()))
        return; // the stroke began outside the drawing area
    // A straight line from the previous position fills every sample between drag events, so fast
    // moves leave no gaps.
    drawKeyLine(key(selectedKey), sampleIndexAt(lastX, area), sampleValueAt(lastY, area),
                sampleIndexAt(e.position.x, area), sampleValueAt(e.position.y, area));
    lastX = e.x;
    lastY = e.y;
    dirty = true;
    repaint();
}

// Release hands the stroke on if anything was drawn.
void DrawOverlay::mouseUp(const juce::MouseEvent&) { commitPending(); }

} // namespace qm::ui
