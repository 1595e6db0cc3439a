// Where every control of the panel sits. Coordinates are base units on the
// 1280 x 840 canvas; later components lie above earlier ones.
#include "ui/editor/QuenmoraEditor.h"

#include "plugin/QuenmoraProcessor.h"
#include "ui/browser/BrowserOverlay.h"
#include "ui/controls/Choice.h"
#include "ui/controls/Keyboard.h"
#include "ui/controls/Knob.h"
#include "ui/controls/Panel.h"
#include "ui/controls/ParameterAccess.h"
#include "ui/controls/Segmented.h"
#include "ui/controls/Toggle.h"
#include "ui/controls/ValueText.h"
#include "ui/controls/Wheel.h"
#include "ui/draw/DrawOverlay.h"
#include "ui/editor/WindowZoom.h"
#include "ui/look/Palette.h"
#include "ui/matrix/MatrixView.h"
#include "ui/overlays/AboutOverlay.h"
#include "ui/overlays/OptionsOverlay.h"
#include "ui/views/CycleView.h"
#include "ui/views/EnvView.h"
#include "ui/views/FilterView.h"
#include "ui/views/LfoView.h"
#include "ui/views/WaveView.h"

namespace qm::ui {

namespace {

namespace p = qm::param;

// A knob component is wider than its knob and has its caption below.
constexpr int kKnobSideRoom = 8;
// Knobs narrower than 40 units count as small: they are built with the small flag and get 11 units
// of caption room below the knob instead of 13.
constexpr int kSmallKnobLimit = 40;
constexpr int kSmallCaptionRoom = 11;
constexpr int kCaptionRoom = 13;
constexpr float kLabelFont = 10.5f;

// Knob rows: the distance from knob to knob, which is also each caption's width.
constexpr int kLfoColumn = 52;
// A row's knobs are placed exactly one column apart, so each caption box ends where the next one
// starts.
constexpr int kVoiceColumn = 46;
constexpr int kSemitoneColumn = 40;
constexpr int kTuneColumn = 40;
constexpr int kAnalogColumn = 56;
constexpr int kReverbColumn = 46;
constexpr float kTransientNameFont = 12.0f;

constexpr int kRootMin = 24;
constexpr int kRootMax = 96;
// Transient sample rate range in Hz, in steps of 1; setSkewFactorFromMidPoint puts 22050 at the
// middle of the turn, so 4000 to 22050 gets as much travel as 22050 to 48000.
constexpr int kRateMin = 4000;
constexpr int kRateMax = 48000;
constexpr int kRateMid = 22050;
// Rotary angles in radians, measured clockwise from twelve o'clock: 1.25π to 2.75π is a 270 degree
// sweep whose gap sits at the bottom.
constexpr float kSliderStart = 1.25f * juce::MathConstants<float>::pi;
constexpr float kSliderEnd = 2.75f * juce::MathConstants<float>::pi;

// Idle captions of the two transient sliders; updateTransientCaptions puts them back whenever the
// slider is neither hovered nor dragged.
const char* const kRootCaption = "ROOT";
const char* const kRateCaption = "RATE";

const juce::Justification kLeft = juce::Justification::centredLeft;
const juce::Justification kCentre = juce::Justification::centred;

} // namespace

// Sets the bounds, makes the component a visible child of the backdrop and moves ownership into
// owned, so its life follows the editor's list; the typed pointer it returns lets callers keep or
// adjust the component afterwards.
template <typename T> T* QuenmoraEditor::own(std::unique_ptr<T> component, int x, int y, int w, int h)
{
    // Taken before the move below, which leaves the unique_ptr empty.
    T* raw = component.get();
    raw->setBounds(x, y, w, h);
    backdrop.addAndMakeVisible(*raw);
    owned.push_back(std::move(component));
    return raw;
}

Knob* QuenmoraEditor::addKnob(int index, const juce::String& label, int x, int y, int size, int column)
{
    // The caption's room: the knob's column in a row (so that neighbouring
    // captions never overlap), else the knob and a little on either side.
    const bool small = size < kSmallKnobLimit;
    // Example: size 46 with no column gives width 46 + 16 = 62 and shifts the box (46 - 62) / 2 =
    // 8 units left of x, with height 46 + 13 = 59; size 36 in a 46 column gives width 46, a shift
    // of 5 and height 36 + 11 = 47.
    const int width = column > 0 ? column : size + 2 * kKnobSideRoom;
    auto* knob = own(std::make_unique<Knob>(processor.parameters, index, label, small), x + (size - width) / 2, y,
                     width, size + (small ? kSmallCaptionRoom : kCaptionRoom));
    knob->useEditorDragFeel();
    return knob;
}

// Choices, toggles and segmented controls are bound to the parameter at index in
// processor.parameters and take the given box exactly, with no caption room added as for knobs.
Choice* QuenmoraEditor::addChoice(int index, int x, int y, int w, int h)
{
    return own(std::make_unique<Choice>(processor.parameters, index), x, y, w, h);
}

Toggle* QuenmoraEditor::addToggle(int index, const juce::String& label, int x, int y, int w, int h)
{
    return own(std::make_unique<Toggle>(processor.parameters, index, label), x, y, w, h);
}

Segmented* QuenmoraEditor::addSegmented(int index, const juce::StringArray& texts, int x, int y, int w, int h)
{
    return own(std::make_unique<Segmented>(processor.parameters, index, texts), x, y, w, h);
}

juce::Label* QuenmoraEditor::addLabel(const juce::String& text, int x, int y, int w, int h,
                                      juce::Justification justification)
{
    auto label = std::make_unique<juce::Label>(juce::String(), text);
    // Every label made here shares this font, dim text colour and no border, so the text fills the
    // box the layout gives it.
    label->setFont(boldFont(kLabelFont));
    label->setColour(juce::Label::textColourId, Palette::textDim);
    label->setJustificationType(justification);
    label->setBorderSize({}); // the layout's boxes are the text's room
    // A scale of 1 means the text is never squeezed horizontally to fit the box.
    label->setMinimumHorizontalScale(1.0f);
    // Labels ignore the mouse, so clicks over them reach whatever lies beneath.
    label->setInterceptsMouseClicks(false, false);
    return own(std::move(label), x, y, w, h);
}

void QuenmoraEditor::addPanel(const juce::String& title, int x, int y, int w, int h)
{
    own(std::make_unique<Panel>(title), x, y, w, h);
}

// Unlike own, this takes a component the editor already holds as a member, so ownership stays
// there; only bounds and parenting are set, and the transient sliders go through it too.
void QuenmoraEditor::addButton(juce::Component& button, int x, int y, int w, int h)
{
    button.setBounds(x, y, w, h);
    backdrop.addAndMakeVisible(button);
}

void QuenmoraEditor::build()
{
    // Each section adds its components in turn, so the call order decides which components lie
    // above others where boxes overlap.
    buildHeader();
    buildWaves();
    buildFilter();
    buildEnvelopes();
    buildLfo();
    buildModulation();
    buildVoice();
    buildArpeggiator();
    buildTransient();
    buildAnalogOscillator();
    buildEffects();
    buildBottomRow();
    // Runs after buildWaves, which placed and parented wavetableBox.
    refreshWavetableList();
    // Last, so the overlays are the backdrop's topmost children; the save button's action
    // dereferences browserOverlay, which exists only from here on, so it works once build has
    // finished.
    buildOverlays();
}

void QuenmoraEditor::buildHeader()
{
    addLabel("MODEL", 300, 8, 60, 22, kLeft);
    addSegmented(p::model, { "2.0", "2.2", "2.3" }, 350, 8, 150, 22);
    addLabel("D/A", 300, 34, 60, 22, kLeft);
    addSegmented(p::bits, { "8-BIT", "12-BIT", "CLEAN" }, 350, 34, 150, 22);
    addToggle(p::vintage, "VINTAGE", 506, 8, 116, 22)
        ->setTooltip("Vintage: original envelope/LFO update rates and stepped wave scanning");
    addToggle(p::anafilt, "ANALOG FILTER", 506, 34, 116, 22)
        ->setTooltip("Analog filter emulation (saturation, drift). Off = clean digital filter");

    addButton(prevPresetButton, 634, 16, 28, 32);
    // Steps the processor to the neighbouring preset, then refreshes the preset name display to
    // match the new state.
    prevPresetButton.onClick = [this] {
        processor.stepPreset(-1);
        refreshPresetDisplay();
    };
    addButton(presetNameButton, 666, 16, 292, 32);
    presetNameButton.onClick = [this] { showBrowser(); };
    addButton(nextPresetButton, 962, 16, 26, 32);
    nextPresetButton.onClick = [this] {
        processor.stepPreset(+1);
        refreshPresetDisplay();
    };
    addButton(favouriteButton, 992, 16, 28, 32);
    favouriteButton.setTooltip("Add / remove favourite");
    favouriteButton.onClick = [this] { toggleFavourite(); };

    // Compare slots are numbered 0 for A and 1 for B in chooseSlot.
    addButton(slotAButton, 1024, 6, 23, 25);
    slotAButton.setTooltip("Compare: play sound A");
    slotAButton.onClick = [this] { chooseSlot(0); };
    addButton(slotBButton, 1049, 6, 23, 25);
    slotBButton.setTooltip("Compare: play sound B");
    slotBButton.onClick = [this] { chooseSlot(1); };
    addButton(copySlotButton, 1024, 34, 48, 25);
    copySlotButton.setTooltip("Copy this sound to the other compare slot");
    copySlotButton.onClick = [this] { processor.copySlotToOther(); };
    addButton(undoButton, 1076, 6, 48, 25);
    undoButton.setTooltip("Undo (Ctrl+Z)");
    undoButton.onClick = [this] { undo(); };
    addButton(redoButton, 1076, 34, 48, 25);
    redoButton.setTooltip("Redo (Ctrl+Shift+Z)");
    redoButton.onClick = [this] { redo(); };

    addButton(saveButton, 1128, 6, 60, 25);
    saveButton.onClick = [this] { browserOverlay->saveAs(); };
    addButton(browseButton, 1128, 34, 60, 25);
    // Copies the function set on presetNameButton above, so this must stay after that assignment;
    // a later change to presetNameButton.onClick would not reach this button.
    browseButton.onClick = presetNameButton.onClick; // the very same action
    addButton(optionsButton, 1192, 6, 80, 25);
    optionsButton.onClick = [this] { showOptions(); };
    addButton(aboutButton, 1192, 34, 80, 25);
    aboutButton.onClick = [this] { showAbout(); };
}

void QuenmoraEditor::buildWaves()
{
    addPanel("WAVES", 8, 70, 560, 282);
    addButton(prevWaveButton, 18, 96, 26, 24);
    prevWaveButton.onClick = [this] { stepWavetable(-1); };
    // The wavetable box is not built by the add helpers, so its bounds, tooltip and parenting are
    // set here by hand.
    wavetableBox.setBounds(48, 96, 260, 24);
    wavetableBox.setTooltip("Wavetable");
    // Tags the box with the wt parameter row, since it is not one of the parameter controls the
    // helpers create.
    markParameterRow(wavetableBox, p::wt);
    backdrop.addAndMakeVisible(wavetableBox);
    addButton(nextWaveButton, 312, 96, 26, 24);
    nextWaveButton.onClick = [this] { stepWavetable(+1); };
    addButton(drawButton, 344, 96, 64, 24);
    drawButton.setTooltip("Draw your own waves (user wavetable)");
    drawButton.onClick = [this] { showDrawOverlay(); };
    addToggle(p::upper, "UPPER", 414, 96, 72, 24)
        ->setTooltip("Upper wavetable: modulation scans beyond wave 63 into 64 extra waves");
    addToggle(p::legacy, "LEGACY", 490, 96, 74, 24)
        ->setTooltip("Legacy ROM: waves built strictly from the stored key-wave data (linear interpolation, raw fixed "
                     "waves 60-63, upper table and Piano/Sax as stored). Off = refined interpolation and levelled "
                     "fixed waves");

    // The views are kept in members so that the editor can reach them after layout; the two cycle
    // views differ only in the flag, false for the upper one and true for the lower one.
    waveView = own(std::make_unique<WaveView>(processor), 18, 126, 354, 152);
    waveView->setTooltip("Wavetable: click / drag to choose the wave, mouse wheel steps");
    oscCycleView = own(std::make_unique<CycleView>(processor, false), 380, 126, 178, 74);
    subCycleView = own(std::make_unique<CycleView>(processor, true), 380, 204, 178, 74);

    addKnob(p::wavosc, "WAVES OSC", 26, 284, 46);
    // Controls added to subWaves grey out while the sub mode is off or the model is 2.0, as
    // isGroupEnabled decides; the WAVES OSC and ENV1>WAVES knobs stay outside the group.
    addToGroup(EnableGroup::subWaves, addKnob(p::wavsub, "WAVES SUB", 90, 284, 46));
    addKnob(p::e1wav, "ENV1>WAVES", 154, 284, 46);
    addToGroup(EnableGroup::subWaves, addKnob(p::oscmix, "OSC/SUB", 218, 284, 46));
    addLabel("SUB WAVES", 282, 284, 100, 14, kCentre);
    addChoice(p::submode, 282, 300, 100, 22);
    addLabel("SUB DETUNE", 390, 284, 82, 14, kCentre);
    addToGroup(EnableGroup::subWaves, addChoice(p::detune, 390, 300, 82, 22));
    addLabel("SEMI>KEY", 480, 284, 80, 14, kCentre);
    addToggle(p::semikey, "CYCLE", 482, 300, 76, 22);
}

void QuenmoraEditor::buildFilter()
{
    addPanel("FILTER", 574, 70, 300, 282);
    filterView = own(std::make_unique<FilterView>(processor), 584, 96, 280, 120);
    // Four 50-unit knobs 68 units apart, each with a box 66 wide, so neighbouring caption boxes
    // leave 2 units between them.
    addKnob(p::cutoff, "CUTOFF", 594, 222, 50);
    addKnob(p::emph, "EMPHASIS", 662, 222, 50);
    addKnob(p::e1vcf, "ENV1>VCF", 730, 222, 50);
    addKnob(p::drive, "DRIVE", 798, 222, 50);
    addLabel("SLOPE", 588, 300, 60, 22, kLeft);
    addSegmented(p::slope, { "24 dB", "12 dB" }, 636, 300, 130, 22);
}

void QuenmoraEditor::buildEnvelopes()
{
    addPanel("ENVELOPES", 880, 70, 392, 282);
    envView = own(std::make_unique<EnvView>(processor), 890, 96, 372, 92);
    // The four stage columns are shared by all three envelope rows, so each stage's knobs line up
    // vertically; the third row reuses the first three columns.
    const int xs[] = { 946, 1000, 1054, 1108 };
    const char* const stages[] = { "ATTACK", "DECAY", "SUSTAIN", "RELEASE" };

    addLabel("ENV1\nFILTER\nWAVES", 888, 196, 50, 44, kLeft);
    const int env1[] = { p::e1a, p::e1d, p::e1s, p::e1r };
    for (int i = 0; i < 4; ++i)
        addKnob(env1[i], stages[i], xs[i], 194, 38);
    addKnob(p::volume, "MASTER", 1170, 194, 38);

    addLabel("ENV2\nVCA", 888, 248, 56, 40, kLeft);
    const int env2[] = { p::e2a, p::e2d, p::e2s, p::e2r };
    for (int i = 0; i < 4; ++i)
        addKnob(env2[i], stages[i], xs[i], 246, 38);
    addKnob(p::e2vca, "ENV2>VCA", 1170, 246, 38);

    addLabel("ENV3\nAD", 888, 300, 56, 40, kLeft);
    addKnob(p::e3a, "ATTACK", xs[0], 298, 38);
    addKnob(p::e3d, "DECAY", xs[1], 298, 38);
    addKnob(p::e3amt, "AMOUNT", xs[2], 298, 38);
    addToggle(p::e3osc, "> OSC", 1104, 308, 70, 22);
    addToggle(p::e3sub, "> SUB", 1180, 308, 70, 22);
}

void QuenmoraEditor::buildLfo()
{
    addPanel("LFO", 8, 358, 182, 214);
    addSegmented(p::lfoshp, { "TRI", "SAW-", "SAW+", "SQR" }, 18, 384, 162, 22);
    lfoView = own(std::make_unique<LfoView>(processor), 18, 410, 162, 54);
    // With size 40 and column 52 each box is 52 wide and starts 6 left of x: 18, 70 and 122, so
    // the three caption boxes touch without overlapping.
    addKnob(p::lforate, "RATE", 24, 474, 40, kLfoColumn);
    addKnob(p::lfodel, "DELAY", 76, 474, 40, kLfoColumn);
    addKnob(p::atmod, "TOUCH", 128, 474, 40, kLfoColumn);
    addToggle(p::lfosync, "KEY SYNC", 18, 540, 162, 22);
}

void QuenmoraEditor::buildModulation()
{
    addPanel("MODULATION", 196, 358, 370, 214);
    matrixView = own(std::make_unique<MatrixView>(processor), 204, 382, 354, 184);
}

void QuenmoraEditor::buildVoice()
{
    addPanel("VOICE", 572, 358, 348, 214);
    addSegmented(p::keymode, { "POLY", "DUAL", "QUAD", "MONO", "UNISON" }, 582, 384, 328, 22);
    addKnob(p::poly, "VOICES", 588, 412, 36, kVoiceColumn);
    // Unison voices and detune grey out unless the key mode is UNISON.
    addToGroup(EnableGroup::unison, addKnob(p::univ, "UNISON", 634, 412, 36, kVoiceColumn));
    addToGroup(EnableGroup::unison, addKnob(p::unidet, "UNI DET", 680, 412, 36, kVoiceColumn));
    addKnob(p::glide, "GLIDE", 726, 412, 36, kVoiceColumn);
    addKnob(p::spread, "SPREAD", 772, 412, 36, kVoiceColumn);
    addKnob(p::drift, "DRIFT", 818, 412, 36, kVoiceColumn);
    addKnob(p::pbrange, "BEND RNG", 864, 412, 36, kVoiceColumn);

    addLabel("SEMITONES  (per voice, 24 = 8' normal, 12 = 16', 0 = 32')", 582, 462, 328, 12, kLeft);
    // The semitone parameters are consecutive rows starting at semi1; knob i sits at 590 + 40 i,
    // and with size 28 in a 40 column the boxes run from 584 to 904, one after another inside the
    // panel.
    for (int i = 0; i < 8; ++i)
        addKnob(p::semi1 + i, juce::String(i + 1), 590 + kSemitoneColumn * i, 476, 28, kSemitoneColumn);

    addLabel("GLIDE", 582, 540, 40, 22, kLeft);
    // The glide mode menu greys out while the GLIDE amount is at or below 0.5.
    addToGroup(EnableGroup::glide, addChoice(p::glmode, 620, 540, 80, 22));
    addLabel("BEND", 708, 540, 40, 22, kLeft);
    addChoice(p::pbmode, 744, 540, 92, 22);
    // Two small knobs close together in the corner: a column each, side by side.
    addKnob(p::transp, "TRANSP", 844, 524, 28, kTuneColumn);
    // Placed one column to the right of TRANSP, so the two caption boxes touch.
    addKnob(p::tune, "TUNE", 844 + kTuneColumn, 524, 28, kTuneColumn);
}

void QuenmoraEditor::buildArpeggiator()
{
    addPanel("ARPEGGIATOR", 926, 358, 346, 98);
    // The ARP toggle stays outside the arpeggiator group, so it can still be clicked while
    // everything it switches on is greyed.
    addToggle(p::arpon, "ARP", 936, 384, 62, 22);
    const auto arp = EnableGroup::arpeggiator;
    addToGroup(arp, addChoice(p::arpmode, 1002, 384, 104, 22));
    addToGroup(arp, addChoice(p::arprange, 1110, 384, 72, 22));
    addToGroup(arp, addToggle(p::arpsync, "SYNC", 1186, 384, 76, 22));
    addToGroup(arp, addKnob(p::arprate, "RATE", 944, 410, 30));
    addLabel("DIVISION", 1000, 412, 70, 14, kCentre);
    addToGroup(arp, addChoice(p::arpdiv, 1000, 428, 90, 22));
}

void QuenmoraEditor::buildTransient()
{
    addPanel("TRANSIENT (SAMPLE)", 926, 462, 346, 110);

    transientLabel.setBounds(936, 486, 326, 20);
    transientLabel.setFont(boldFont(kTransientNameFont));
    transientLabel.setColour(juce::Label::textColourId, Palette::accent);
    transientLabel.setColour(juce::Label::backgroundColourId, Palette::display);
    backdrop.addAndMakeVisible(transientLabel);

    addButton(loadTransientButton, 936, 512, 62, 24);
    loadTransientButton.setTooltip("Load a transient: WAV / AIFF / WTB disk (.wtb)");
    loadTransientButton.onClick = [this] { loadTransient(); };
    addButton(clearTransientButton, 1002, 512, 62, 24);
    clearTransientButton.onClick = [this] { processor.clearTransient(); };
    addButton(loopButton, 1068, 512, 56, 24);
    // The button toggles itself before onClick runs, so the lambda reads the new state.
    loopButton.setClickingTogglesState(true);
    loopButton.onClick = [this] { setLoop(loopButton.getToggleState()); };

    // Both transient sliders share the rotary style with no text box; their values are shown in
    // the captions below them instead.
    for (auto* slider : { &rootSlider, &rateSlider })
    {
        slider->setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
        slider->setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
        slider->setRotaryParameters(kSliderStart, kSliderEnd, true);
    }
    // Whole note numbers from 24 to 96; each change goes to the processor right away and updates
    // the caption.
    rootSlider.setRange(kRootMin, kRootMax, 1);
    rootSlider.setTooltip("Transient root key");
    rootSlider.onValueChange = [this] {
        processor.setTransientRoot(static_cast<int>(rootSlider.getValue()));
        updateTransientCaptions();
    };
    rateSlider.setRange(kRateMin, kRateMax, 1);
    rateSlider.setSkewFactorFromMidPoint(kRateMid);
    rateSlider.setTooltip("Transient sample rate (pitch)");
    rateSlider.onValueChange = [this] {
        processor.setTransientRate(static_cast<int>(rateSlider.getValue()));
        updateTransientCaptions();
    };
    // Hover changes refresh the captions so the value appears while the pointer is over a slider;
    // drag end refreshes too, so the caption returns to its name if the pointer has left.
    for (auto* slider : { &rootSlider, &rateSlider })
    {
        slider->onHoverChange = [this] { updateTransientCaptions(); };
        // A drag is one undo step, as on the parameters' knobs.
        slider->onDragStart = [this] { processor.getHistory().beginGesture(); };
        slider->onDragEnd = [this] {
            processor.getHistory().endGesture();
            updateTransientCaptions();
        };
    }
    addButton(rootSlider, 1134, 506, 40, 40);
    addButton(rateSlider, 1196, 506, 40, 40);
    // The captions are kept in members because updateTransientCaptions rewrites them later.
    rootCaption = addLabel(kRootCaption, 1126, 546, 62, 12, kCentre);
    rateCaption = addLabel(kRateCaption, 1188, 546, 62, 12, kCentre);
    addLabel("Waves Osc = start point, Env1>Waves moves the loop", 936, 540, 190, 26, kLeft);
}

void QuenmoraEditor::buildAnalogOscillator()
{
    addPanel("ANALOG OSCILLATOR", 8, 578, 470, 140);
    // Only the ON toggle stays outside the analog oscillator group, like the on toggles of the
    // effects below.
    addToggle(p::aoon, "ON", 18, 602, 52, 22);
    const auto ao = EnableGroup::analogOscillator;
    addToGroup(ao, addChoice(p::aowave, 74, 602, 104, 22));
    addLabel("PWM", 182, 602, 34, 22, kCentre);
    addToGroup(ao, addChoice(p::aopwms, 214, 602, 78, 22));
    addLabel("SUB", 296, 602, 30, 22, kCentre);
    addToGroup(ao, addChoice(p::aosubo, 324, 602, 66, 22));
    addLabel("LOW CUT", 392, 590, 78, 12, kCentre);
    addToGroup(ao, addChoice(p::aohpf, 398, 602, 70, 22));
    const int rows[] = { p::aolevel, p::aopw, p::aopwm, p::aosub, p::aonoise, p::aooct, p::aofine };
    const char* const names[] = { "LEVEL", "PW", "PWM", "SUB", "NOISE", "OCTAVE", "DETUNE" };
    // Knob i sits at 24 + 56 i with a 56 column, so the seven caption boxes touch from 16 to 408.
    for (int i = 0; i < 7; ++i)
        addToGroup(ao, addKnob(rows[i], names[i], 24 + 56 * i, 640, 40, kAnalogColumn));
    addLabel("through the main filter", 404, 650, 70, 30, kCentre);
}

void QuenmoraEditor::buildEffects()
{
    addPanel("EFFECTS", 484, 578, 788, 140);

    addToggle(p::chon, "CHORUS", 494, 602, 82, 22);
    const auto chorus = EnableGroup::chorus;
    addToGroup(chorus, addSegmented(p::chmode, { "I", "II", "I+II", "ENS" }, 580, 602, 150, 22));
    addToGroup(chorus, addKnob(p::chrate, "RATE", 506, 640, 40));
    addToGroup(chorus, addKnob(p::chdepth, "DEPTH", 566, 640, 40));
    addToGroup(chorus, addKnob(p::chmix, "MIX", 626, 640, 40));

    addToggle(p::dlon, "DELAY", 744, 602, 70, 22);
    const auto delay = EnableGroup::delay;
    addToGroup(delay, addToggle(p::dlsync, "SYNC", 818, 602, 64, 22));
    addToGroup(delay, addChoice(p::dldiv, 886, 602, 66, 22));
    addToGroup(delay, addToggle(p::dlping, "PING", 956, 602, 56, 22));
    addToGroup(delay, addKnob(p::dltime, "TIME", 752, 640, 40));
    addToGroup(delay, addKnob(p::dlfeed, "FEEDBACK", 808, 640, 40));
    addToGroup(delay, addKnob(p::dltone, "TONE", 864, 640, 40));
    addToGroup(delay, addKnob(p::dlmix, "MIX", 920, 640, 40));

    addToggle(p::rvon, "REVERB", 1024, 602, 82, 22);
    const int rows[] = { p::rvsize, p::rvdamp, p::rvpre, p::rvwidth, p::rvmix };
    const char* const names[] = { "SIZE", "DAMP", "PRE", "WIDTH", "MIX" };
    for (int i = 0; i < 5; ++i)
        addToGroup(EnableGroup::reverb, addKnob(rows[i], names[i], 1030 + kReverbColumn * i, 640, 36, kReverbColumn));
}

void QuenmoraEditor::buildBottomRow()
{
    // The flag picks the wheel's role: true for the pitch wheel, false for the mod wheel.
    pitchWheel = own(std::make_unique<Wheel>(processor, true), 12, 726, 30, 104);
    modWheel = own(std::make_unique<Wheel>(processor, false), 48, 726, 30, 104);
    // The keyboard is held in its own unique_ptr member rather than in owned, so it is parented
    // directly instead of through own.
    keyboard = std::make_unique<Keyboard>(processor.screenKeyboard);
    keyboard->applyPanelSetup();
    keyboard->setBounds(86, 726, 1186, 106);
    backdrop.addAndMakeVisible(*keyboard);
}

void QuenmoraEditor::buildOverlays()
{
    browserOverlay = std::make_unique<BrowserOverlay>(processor, *this);
    aboutOverlay = std::make_unique<AboutOverlay>();
    optionsOverlay = std::make_unique<OptionsOverlay>(processor, *this);
    drawOverlay = std::make_unique<DrawOverlay>(processor);
    // The list is typed as plain Component pointers so the four overlay types can be walked in one
    // loop.
    for (juce::Component* overlay : std::initializer_list<juce::Component*> { browserOverlay.get(), aboutOverlay.get(),
                                                                              optionsOverlay.get(), drawOverlay.get() })
    {
        // Each overlay is hidden and canvas-sized; addChildComponent parents it without making it
        // visible, leaving that to the show methods.
        overlay->setVisible(false);
        overlay->setBounds(0, 0, kCanvasWidth, kCanvasHeight);
        backdrop.addChildComponent(*overlay);
    }
}

void QuenmoraEditor::updateTransientCaptions()
{
    // Like the knobs' captions: the value while the slider is hovered or turned.
    const auto show = [](juce::Label& caption, const EntrySlider& slider, const juce::String& idle,
                         const juce::String& value) {
        // Example: while the root slider is hovered at value 60 its caption shows keyNameText(60)
        // in the accent colour; once the pointer leaves and no drag is on, it reads ROOT again in
        // dim text.
        const bool active = slider.isHoveredOrDragged();
        caption.setText(active ? value : idle, juce::dontSendNotification);
        caption.setColour(juce::Label::textColourId, active ? Palette::accent : Palette::textDim);
    };
    show(*rootCaption, rootSlider, kRootCaption, keyNameText(static_cast<int>(rootSlider.getValue())));
    show(*rateCaption, rateSlider, kRateCaption, sampleRateText(static_cast<int>(rateSlider.getValue())));
}

} // namespace qm::ui
