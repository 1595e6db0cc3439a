/*
 * Reads the arguments of the render command and turns them into MIDI events timed in samples.
 * parseRenderOptions walks the arguments in order, fills RenderOptions and checks the limits
 * below. parseParameterSetting checks each --set value against its parameter's definition.
 * collectRenderEvents then merges the --note events and the MIDI file into one sorted list at
 * options.rate, so it must run after the options are parsed.
 */
#include "RenderOptions.h"

#include "params/ParamDefs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qm::cli {

namespace {

constexpr double kMinRate = 8000.0;
constexpr double kMaxRate = 384000.0;
constexpr int kMaxBlock = 65536;
constexpr double kMaxSeconds = 3600.0;
constexpr double kMaxTempo = 999.0;

// The whole text must be consumed and the result finite, so "2x", "nan" and "inf" are refused.
// Leading spaces are still accepted, because std::strtod skips them.
bool parseNumber(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end != nullptr && *end == '\0' && std::isfinite(value);
}

// Goes through parseNumber, so "1e3" gives 1000 and "2.0" gives 2 while "2.5" is refused; the 1e9
// bound keeps the cast within int.
bool parseInteger(const std::string& text, int& value)
{
    double v = 0.0;
    if (!parseNumber(text, v) || v != std::floor(v) || std::fabs(v) > 1.0e9)
        return false;
    value = static_cast<int>(v);
    return true;
}

// Keeps empty parts: "a::b" gives "a", "", "b", a trailing separator adds an empty last part, and
// empty text gives one empty part.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == separator)
        {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

// "60:100:0.5:1" gives key 60, velocity 100, a start at 0.5 s and a length of 1 s. Fields are
// written as they parse, so a refused note may be partly filled.
bool parseNote(const std::string& text, NoteEvent& note)
{
    const auto parts = split(text, ':');
    return parts.size() == 4 && parseInteger(parts[0], note.key) && note.key >= 0 && note.key <= 127
        && parseInteger(parts[1], note.velocity) && note.velocity >= 1 && note.velocity <= 127
        && parseNumber(parts[2], note.start) && note.start >= 0.0 && parseNumber(parts[3], note.length)
        && note.length > 0.0;
}

} // namespace

bool parseParameterSetting(const std::string& text, ParameterSetting& setting, std::string& problem)
{
    // Splits at the first '='; any later '=' stays in the value and fails the number parse.
    const auto equals = text.find('=');
    if (equals == std::string::npos)
    {
        problem = "--set needs ID=VALUE, got '" + text + "'";
        return false;
    }
    const std::string id = text.substr(0, equals);
    const std::string valueText = text.substr(equals + 1);
    setting.slot = qm::paramIndex(id.c_str());
    if (setting.slot < 0)
    {
        problem = "unknown parameter '" + id + "' (see quenmora params)";
        return false;
    }
    const qm::ParamDef& d = qm::paramDefs[setting.slot];
    double value = 0.0;
    // Every kind except continuous needs a whole number.
    const bool whole = d.kind != qm::ParamKind::continuous;
    const bool ok =
        parseNumber(valueText, value) && value >= d.min && value <= d.max && (!whole || value == std::floor(value));
    if (!ok)
    {
        char range[64];
        std::snprintf(range, sizeof(range), "%g..%g", static_cast<double>(d.min), static_cast<double>(d.max));
        problem = "bad value '" + valueText + "' for " + id + " (" + (whole ? "whole number " : "") + range + ")";
        return false;
    }
    setting.value = static_cast<float>(value);
    return true;
}

bool parseRenderOptions(const std::vector<std::string>& args, RenderOptions& options, std::string& problem)
{
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& option = args[i];
        // The only option that takes no value; every other option consumes the next argument.
        if (option == "--mpe")
        {
            options.mpe = true;
            continue;
        }
        if (i + 1 >= args.size())
        {
            // A lone trailing argument that starts with "--" is reported as an option missing its
            // value; anything else is reported as a stray argument.
            problem = option.rfind("--", 0) == 0 ? option + " needs a value" : "unexpected argument '" + option + "'";
            return false;
        }
        const std::string& value = args[++i];
        bool ok = true;
        // Scalar options keep their last value; --note, --set and --cc-map add to lists.
        if (option == "--out")
            options.out = value, ok = !value.empty();
        else if (option == "--rate")
            ok = parseNumber(value, options.rate) && options.rate >= kMinRate && options.rate <= kMaxRate;
        else if (option == "--block")
            ok = parseInteger(value, options.block) && options.block >= 1 && options.block <= kMaxBlock;
        else if (option == "--seconds")
            ok = parseNumber(value, options.seconds) && options.seconds > 0.0 && options.seconds <= kMaxSeconds;
        else if (option == "--tempo")
            ok = parseNumber(value, options.tempo) && options.tempo > 0.0 && options.tempo <= kMaxTempo;
        else if (option == "--note")
        {
            NoteEvent note;
            ok = parseNote(value, note);
            if (ok)
                options.notes.push_back(note);
            else
            {
                problem = "bad note '" + value + "' (KEY:VEL:START_S:LENGTH_S, key 0..127, velocity 1..127)";
                return false;
            }
        }
        else if (option == "--midi")
            options.midiFile = value, ok = !value.empty();
        else if (option == "--preset")
            options.preset = value, ok = !value.empty();
        else if (option == "--preset-file")
            options.presetFile = value, ok = !value.empty();
        else if (option == "--transient")
            options.transient = value, ok = !value.empty();
        else if (option == "--scale")
            options.scale = value, ok = !value.empty();
        else if (option == "--keymap")
            options.keymap = value, ok = !value.empty();
        else if (option == "--channel")
            ok = parseInteger(value, options.channel) && options.channel >= 1 && options.channel <= 16;
        else if (option == "--set")
        {
            ParameterSetting setting;
            if (!parseParameterSetting(value, setting, problem))
                return false;
            options.settings.push_back(setting);
        }
        else if (option == "--cc-map")
        {
            ControllerAssignment assignment;
            if (!parseControllerAssignment(value, assignment, problem))
                return false;
            options.controllerMap.push_back(assignment);
        }
        else
        {
            problem = "unknown option '" + option + "'";
            return false;
        }
        if (!ok)
        {
            problem = "bad value '" + value + "' for " + option;
            return false;
        }
    }
    // Checked after the loop, so these rules hold whatever the order of the options.
    if (options.out.empty())
    {
        problem = "--out FILE.wav is required";
        return false;
    }
    if (!options.preset.empty() && !options.presetFile.empty())
    {
        problem = "--preset and --preset-file exclude each other";
        return false;
    }
    return true;
}

// Appends to events without clearing it. Notes go out on MIDI channel 1 whatever --channel says;
// each note-off falls at start + length, rounded to a sample.
bool collectRenderEvents(const RenderOptions& options, std::vector<TimedMidiEvent>& events, std::string& problem)
{
    const auto toSample = [&](double seconds) { return (juce::int64)std::llround(seconds * options.rate); };

    for (const auto& note : options.notes)
    {
        events.push_back(
            { toSample(note.start), juce::MidiMessage::noteOn(1, note.key, static_cast<juce::uint8>(note.velocity)) });
        events.push_back({ toSample(note.start + note.length), juce::MidiMessage::noteOff(1, note.key) });
    }

    if (!options.midiFile.empty())
    {
        const juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile(options.midiFile);
        juce::FileInputStream stream(file);
        juce::MidiFile midiFile;
        if (!stream.openedOk() || !midiFile.readFrom(stream))
        {
            problem = "cannot read MIDI file '" + options.midiFile + "'";
            return false;
        }
        // File times follow the MIDI file's own tempo map, not --tempo. Meta events are dropped
        // and all tracks are merged into one list.
        midiFile.convertTimestampTicksToSeconds();
        for (int t = 0; t < midiFile.getNumTracks(); ++t)
            for (const auto* holder : *midiFile.getTrack(t))
                if (!holder->message.isMetaEvent())
                    events.push_back({ toSample(holder->message.getTimeStamp()), holder->message });
    }

    // Stable, with note-offs first at equal times so a repeated key restarts.
    std::stable_sort(events.begin(), events.end(), [](const TimedMidiEvent& a, const TimedMidiEvent& b) {
        if (a.sample != b.sample)
            return a.sample < b.sample;
        // At equal samples a note-off sorts before other messages. A note on key 60 from 0 s to 1
        // s followed by another from 1 s to 2 s therefore ends before the second starts.
        return a.message.isNoteOff() && !b.message.isNoteOff();
    });
    return true;
}

} // namespace qm::cli
