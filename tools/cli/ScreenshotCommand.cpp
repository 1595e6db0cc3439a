/*
 * Runs `quenmora screenshot`. parse turns the words into an Options. runScreenshot then builds a
 * processor at 44.1 kHz with 512-sample blocks and applies the preset, the --set values and an
 * optional held note. It then draws either the whole editor or one catalogue component offscreen
 * into a PNG. playNote, applyLiveValues and sendMouse do what the editor's timer and a user's
 * mouse would do, so the picture can show live display values and hover or press states. The
 * default look and feel points at a local Look while drawing, and both exits after that reset it
 * to null.
 */
#include "tools/cli/ScreenshotCommand.h"

#include "plugin/QuenmoraProcessor.h"
#include "tools/cli/CliCommands.h"
#include "tools/cli/PresetLoading.h"
#include "tools/cli/RenderOptions.h"
#include "tools/cli/ScreenshotCatalogue.h"
#include "ui/editor/QuenmoraEditor.h"
#include "ui/editor/WindowZoom.h"
#include "ui/look/Look.h"
#include "ui/look/Palette.h"
#include "ui/snapshot/ComponentSnapshot.h"
#include "ui/views/CycleView.h"
#include "ui/views/FilterView.h"
#include "ui/views/LiveDisplays.h"
#include "ui/views/WaveView.h"

#include <cmath>
#include <cstdlib>
#include <optional>

namespace qm::cli {

// Usage text printed for the command. The zoom range quoted here is repeated in parse's error
// message, and both describe the range parse checks against.
const char* const kScreenshotHelp = "screenshot --out FILE.png [--component NAME] [--zoom Z] [--overlay PAGE]\n"
                                    "           [--preset BANK:INDEX] [--set ID=VALUE]... [--play KEY]\n"
                                    "           [--mouse X,Y] [--press X,Y]\n"
                                    "      Draw the editor, or one of its components, offscreen into a PNG (no\n"
                                    "      display needed). By default the whole editor; --component names one\n"
                                    "      component ('--component list' lists them, 'gallery' puts all of them\n"
                                    "      on one sheet). --zoom scales the picture (0.5 to 2.5, default 1).\n"
                                    "      --overlay shows a page of the editor over it: browser, options,\n"
                                    "      about or draw. --preset loads a preset of the library first (bank\n"
                                    "      and preset counted from 0); --set then sets a parameter; --play KEY\n"
                                    "      holds a note for a moment so the displays show live values;\n"
                                    "      --mouse moves the mouse to X,Y (component units) and --press presses\n"
                                    "      it there, as a user would.\n";

namespace {

// Sample rate and block size the processor is prepared with; playNote counts its blocks from the
// same pair.
constexpr double kRate = 44100.0;
constexpr int kBlock = 512;
// How long --play holds its note: ceil(0.3 * 44100 / 512) = ceil(25.84) = 26 blocks.
constexpr double kPlaySeconds = 0.3;
constexpr int kPlayVelocity = 100;

// Parsed command-line settings. component defaults to the whole editor, and a playKey of -1 means
// no note is played.
struct Options
{
    std::string out;
    std::string component = kEditorName;
    float zoom = 1.0f;
    std::string overlay;
    std::string preset; // BANK:INDEX of the library
    // Applied in the order given, so a later --set of the same parameter overrides an earlier one.
    std::vector<ParameterSetting> settings;
    int playKey = -1;
    // Points in component units; an empty optional means that mouse event is not sent at all.
    std::optional<juce::Point<float>> mouse;
    std::optional<juce::Point<float>> press;
};

// Reads "X,Y" by splitting at the first comma. strtod must consume each half completely and give a
// finite number, so "3,4,5" fails (the second half "4,5" leaves ",5") and "nan,1" fails the
// finiteness check. On failure point is left untouched.
bool parsePoint(const std::string& text, juce::Point<float>& point)
{
    const auto comma = text.find(',');
    if (comma == std::string::npos)
        return false;
    const std::string xs = text.substr(0, comma);
    const std::string ys = text.substr(comma + 1);
    char* endX = nullptr;
    char* endY = nullptr;
    const double x = std::strtod(xs.c_str(), &endX);
    const double y = std::strtod(ys.c_str(), &endY);
    // Empty halves need their own test because strtod consumes nothing from an empty string and
    // still leaves its end at the terminator.
    if (xs.empty() || ys.empty() || *endX != '\0' || *endY != '\0' || !std::isfinite(x) || !std::isfinite(y))
        return false;
    point = { static_cast<float>(x), static_cast<float>(y) };
    return true;
}

// Reads the words as option/value pairs and returns the first problem as a one-line message. It
// returns an empty string when the options are usable, which runScreenshot treats as success.
std::string parse(const std::vector<std::string>& args, Options& options)
{
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& option = args[i];
        // Every option takes a value, so a last word with nothing after it gets "needs a value" if
        // it looks like an option and "unexpected argument" otherwise.
        if (i + 1 >= args.size())
            return option.rfind("--", 0) == 0 ? option + " needs a value" : "unexpected argument '" + option + "'";
        // The value is consumed here, so the loop's own increment moves on to the next option.
        const std::string& value = args[++i];
        if (option == "--out")
        {
            if (value.empty())
                return "--out needs a file name";
            options.out = value;
        }
        else if (option == "--component")
            options.component = value;
        else if (option == "--zoom")
        {
            char* end = nullptr;
            const double z = std::strtod(value.c_str(), &end);
            // The range test is written negated so that NaN is also rejected, since every
            // comparison with NaN is false.
            if (value.empty() || *end != '\0' || !(z >= qm::ui::kMinZoom && z <= qm::ui::kMaxZoom))
                return "--zoom must be a number from 0.5 to 2.5, not '" + value + "'";
            options.zoom = static_cast<float>(z);
        }
        else if (option == "--overlay")
        {
            if (value != "browser" && value != "options" && value != "about" && value != "draw")
                return "--overlay must be browser, options, about or draw, not '" + value + "'";
            options.overlay = value;
        }
        else if (option == "--preset")
            options.preset = value;
        else if (option == "--set")
        {
            ParameterSetting setting;
            std::string problem;
            if (!parseParameterSetting(value, setting, problem))
                return problem;
            options.settings.push_back(setting);
        }
        else if (option == "--play")
        {
            char* end = nullptr;
            const long key = std::strtol(value.c_str(), &end, 10);
            // strtol with base 10 and the end check reject hex and trailing text such as "60x";
            // the range is that of MIDI note numbers.
            if (value.empty() || *end != '\0' || key < 0 || key > 127)
                return "--play must be a key from 0 to 127, not '" + value + "'";
            options.playKey = static_cast<int>(key);
        }
        else if (option == "--mouse" || option == "--press")
        {
            juce::Point<float> point;
            if (!parsePoint(value, point))
                return option + " must be X,Y, not '" + value + "'";
            (option == "--mouse" ? options.mouse : options.press) = point;
        }
        else
            return "unknown option '" + option + "'";
    }
    // Only 'list' may leave out --out, because it prints names instead of drawing.
    if (options.component != "list" && options.out.empty())
        return "--out is required";
    // Overlays are pages of the full editor, so they cannot be combined with a single component or
    // the gallery.
    if (!options.overlay.empty() && options.component != kEditorName)
        return "--overlay needs the whole editor, not '" + options.component + "'";
    return {};
}

// Converts the plain value into the parameter's 0..1 range and sets it inside a change gesture, as
// a host edit would. It uses setting.slot directly as an index into paramDefs and does not check
// the pointer getParameter returns.
void setParameter(QuenmoraProcessor& processor, const ParameterSetting& setting)
{
    auto* parameter = processor.parameters.getParameter(qm::paramDefs[setting.slot].id);
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost(parameter->convertTo0to1(setting.value));
    parameter->endChangeGesture();
}

// Holds a note long enough for the engine to publish its display values.
void playNote(QuenmoraProcessor& processor, int key)
{
    // Stereo block matching the two outputs set in runScreenshot; the audio it receives is thrown
    // away.
    juce::AudioBuffer<float> block(2, kBlock);
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(1, key, static_cast<juce::uint8>(kPlayVelocity)), 0);
    const int blocks = static_cast<int>(std::ceil(kPlaySeconds * kRate / kBlock));
    for (int b = 0; b < blocks; ++b)
    {
        block.clear();
        processor.processBlock(block, midi);
        // The note-on goes only into the first block, and clearing the MIDI buffer keeps later
        // blocks from retriggering it. No note-off is ever sent, so the note is still held when
        // the picture is taken.
        midi.clear();
    }
}

// What the editor's timer does for the displays, for every display in the tree.
void applyLiveValues(juce::Component& root, const qm::ui::LiveDisplayValues& values)
{
    // Each node is tested against the three view types, and null is passed for every kind it is
    // not. A CycleView goes into the main or the sub-view slot depending on isSubView. The walk
    // then recurses depth-first through all children.
    auto* cycle = dynamic_cast<qm::ui::CycleView*>(&root);
    qm::ui::applyLiveDisplayValues(
        values, dynamic_cast<qm::ui::WaveView*>(&root), cycle != nullptr && !cycle->isSubView() ? cycle : nullptr,
        cycle != nullptr && cycle->isSubView() ? cycle : nullptr, dynamic_cast<qm::ui::FilterView*>(&root));
    for (auto* child : root.getChildren())
        applyLiveValues(*child, values);
}

// Sends a mouse event to the innermost component under a point of the root.
void sendMouse(juce::Component& root, juce::Point<float> where, bool press)
{
    // getComponentAt takes an integer point, so fractional coordinates are rounded. Nothing is
    // sent when the point hits no component.
    juce::Component* target = root.getComponentAt(where.roundToInt());
    if (target == nullptr)
        return;
    // The event carries the point in the target's own coordinates, which is what its handlers
    // receive from real input.
    const auto local = target->getLocalPoint(&root, where);
    const auto now = juce::Time::getCurrentTime();
    // A press carries the left-button modifier; a plain move carries none.
    const juce::ModifierKeys mods =
        press ? juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys();
    const juce::MouseEvent e(juce::Desktop::getInstance().getMainMouseSource(), local, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, target, target, now,
                             local, now, 1, false);
    // The handlers are called directly, so only the target sees the event, and no mouseUp ever
    // follows a press.
    if (press)
        target->mouseDown(e);
    else
    {
        // Enter comes before move, the order a real pointer arriving would produce, so hover state
        // set in either handler is drawn.
        target->mouseEnter(e);
        target->mouseMove(e);
    }
}

} // namespace

// Returns kExitUsage for bad options, an unknown preset position or an unknown component. It
// returns kExitFailure when the PNG cannot be written, and kExitOk otherwise, including after
// '--component list'.
int runScreenshot(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    Options options;
    const std::string problem = parse(args, options);
    if (!problem.empty())
    {
        err << "quenmora screenshot: " << problem << '\n';
        return kExitUsage;
    }
    // Listing needs no processor, so it returns before one is built.
    if (options.component == "list")
    {
        out << kEditorName << "\tthe whole editor (the default)\n";
        out << kGalleryName << "\tall components on one sheet\n";
        for (const auto& subject : screenshotSubjects())
            out << subject.name << '\t' << subject.description << '\n';
        return kExitOk;
    }

    QuenmoraProcessor processor;
    // No inputs and two outputs, set before prepareToPlay so the processor is prepared for the
    // stereo blocks playNote feeds it.
    processor.setPlayConfigDetails(0, 2, kRate, kBlock);
    processor.prepareToPlay(kRate, kBlock);
    if (!options.preset.empty())
    {
        int bank = -1;
        int index = -1;
        std::string presetProblem;
        if (!findLibraryPosition(processor.library, options.preset, bank, index, presetProblem))
        {
            err << "quenmora screenshot: " << presetProblem << '\n';
            return kExitUsage;
        }
        processor.selectPreset(bank, index); // the header shows where it came from
    }
    // Settings come after the preset so they override the preset's values.
    for (const auto& setting : options.settings)
        setParameter(processor, setting);
    // Called after every parameter change above, so the wave sets are rebuilt from the final
    // values.
    processor.engine.rebuildWaveSets();
    if (options.playKey >= 0)
    {
        playNote(processor, options.playKey);
        processor.screenKeyboard.showPlayedKeys(); // as the editor's keyboard does on its timer
    }

    qm::ui::Look look;
    // Components created below use this Look by default. It lives on the stack, so the default
    // must be reset to null before each return that follows.
    juce::LookAndFeel::setDefaultLookAndFeel(&look);
    bool written = false;
    juce::String writeProblem;
    if (options.component == kEditorName)
    {
        qm::ui::overrideUsableScreenArea(juce::Rectangle<int>()); // a picture, not a window: any zoom fits
        qm::ui::QuenmoraEditor editor(processor);
        // The editor scales itself, so it is rendered below at a scale of 1.
        editor.setZoom(options.zoom);
        if (options.overlay == "browser")
            editor.showBrowser();
        else if (options.overlay == "options")
            editor.showOptions();
        else if (options.overlay == "about")
            editor.showAbout();
        else if (options.overlay == "draw")
            editor.showDrawOverlay();
        editor.setVisible(true); // hit tests skip invisible components
        // Brings processor state into the editor before hit testing. It runs again after the mouse
        // events so the picture also shows what they changed.
        editor.updateFromProcessor();
        // Mouse points are given in unzoomed units and scaled by the zoom the editor reports; for
        // example, --mouse 100,50 at zoom 1.5 lands at 150,75.
        const float scale = editor.getZoom();
        if (options.mouse)
            sendMouse(editor, *options.mouse * scale, false);
        if (options.press)
            sendMouse(editor, *options.press * scale, true);
        editor.updateFromProcessor();
        const juce::Image image = qm::ui::renderComponent(editor, 1.0f, qm::ui::Palette::background);
        written =
            qm::ui::writePng(image, juce::File::getCurrentWorkingDirectory().getChildFile(options.out), writeProblem);
    }
    else
    {
        auto component = makeScreenshotComponent(options.component, processor);
        if (component == nullptr)
        {
            // Reset here as well, because the Look is about to go out of scope on this early
            // return.
            juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
            err << "quenmora screenshot: unknown component '" << options.component
                << "' (see quenmora screenshot --component list)\n";
            return kExitUsage;
        }
        component->setVisible(true); // hit tests skip invisible components
        // A lone component has no editor timer, so the live values, including any from the played
        // note, are pushed into it once here.
        applyLiveValues(*component, qm::ui::liveDisplayValues(processor));
        // Points are used unscaled here because this component is zoomed only when rendered.
        if (options.mouse)
            sendMouse(*component, *options.mouse, false);
        if (options.press)
            sendMouse(*component, *options.press, true);

        // Unlike the editor path, the zoom is applied by renderComponent.
        const juce::Image image = qm::ui::renderComponent(*component, options.zoom, qm::ui::Palette::background);
        const juce::File target = juce::File::getCurrentWorkingDirectory().getChildFile(options.out);
        written = qm::ui::writePng(image, target, writeProblem);
    }
    // Reset before the stack Look is destroyed at the end of the function.
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    processor.releaseResources();
    if (!written)
    {
        err << "quenmora screenshot: " << writeProblem << '\n';
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace qm::cli
