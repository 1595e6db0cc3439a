/*
 * Keeps an instance's scale and keyboard map, both as source text for saving and as parsed
 * objects, together with the tuning they combine into. Each load parses its text, copies the
 * current state with the new part replaced, and hands it to apply. apply builds the tuning, gives
 * the engine its key tuning, and only then stores the state under the mutex that every reader
 * takes. A failed parse or combination returns a message and keeps what was loaded before.
 */
#include "plugin/InstanceTuning.h"

#include "library/LibraryFileRead.h"
#include "library/Utf8Text.h"

namespace qm {

namespace {

const juce::Identifier kScaleText { "scale" };
const juce::Identifier kScaleName { "scaleName" };
const juce::Identifier kMapText { "keyboardMap" };
const juce::Identifier kMapName { "keyboardMapName" };

} // namespace

InstanceTuning::InstanceTuning(Engine& e) : engine(e) {}

juce::String InstanceTuning::apply(Loaded next)
{
    std::string problem;
    // Either part may be absent, in which case null is passed for it. make fails when the map does
    // not fit the scale, and the returned message then wraps its problem text.
    auto tuning = Tuning::make(next.scale ? &*next.scale : nullptr, next.map ? &*next.map : nullptr, problem);
    if (!tuning)
        return juce::String("The keyboard map does not fit this scale. ") + decodeUtf8(problem);
    next.tuning = *tuning;
    // With neither a scale nor a map, the engine gets null instead of a key tuning.
    const bool twelveEqual = !next.scale && !next.map;
    engine.setKeyTuning(twelveEqual ? nullptr : std::make_shared<const KeyTuning>(tuning->keyTuning()));
    const std::lock_guard<std::mutex> lock(mutex);
    loaded = std::move(next);
    return {};
}

juce::String InstanceTuning::loadScale(const juce::String& text, const juce::String& name)
{
    std::string problem;
    auto scale = ScalaScale::parse(text.toStdString(), problem);
    if (!scale)
        return decodeUtf8(problem);
    Loaded next = loaded;
    next.scaleText = text;
    next.scaleName = name;
    next.scale = std::move(scale);
    return apply(std::move(next));
}

juce::String InstanceTuning::loadKeyboardMap(const juce::String& text, const juce::String& name)
{
    std::string problem;
    auto map = KeyboardMap::parse(text.toStdString(), problem);
    if (!map)
        return decodeUtf8(problem);
    Loaded next = loaded;
    next.mapText = text;
    next.mapName = name;
    next.map = std::move(map);
    return apply(std::move(next));
}

juce::String InstanceTuning::loadFile(const juce::File& file, bool scale)
{
    std::string bytes;
    juce::String problem;
    // A refused read arrives with problem already worded, while a missing file gets its own
    // message built here.
    const FileReadResult read = readLibraryFile(file, kMaxFileBytes, bytes, problem);
    if (read == FileReadResult::missing)
        return "The file " + file.getFileName() + " does not exist.";
    if (read == FileReadResult::refused)
        return problem;
    // Files of the archive are often Latin-1: their comments come out with
    // replacement characters, their numbers as they are.
    const juce::String text = decodeUtf8(bytes);
    return scale ? loadScale(text, file.getFileName()) : loadKeyboardMap(text, file.getFileName());
}

juce::String InstanceTuning::loadScaleFile(const juce::File& file) { return loadFile(file, true); }

juce::String InstanceTuning::loadKeyboardMapFile(const juce::File& file) { return loadFile(file, false); }

// Applying an empty state clears both parts, and the result message is dropped.
void InstanceTuning::resetToTwelveEqual() { apply({}); }

bool InstanceTuning::hasScale() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return loaded.scale.has_value();
}

bool InstanceTuning::hasKeyboardMap() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return loaded.map.has_value();
}

juce::String InstanceTuning::scaleName() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return loaded.scaleName;
}

juce::String InstanceTuning::scaleDescription() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return loaded.scale ? decodeUtf8(loaded.scale->description()).trim() : juce::String();
}

juce::String InstanceTuning::keyboardMapName() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return loaded.mapName;
}

juce::String InstanceTuning::keyboardMapSummary() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    if (!loaded.map)
        return {};
    // For example, reference key 69 at 440 Hz reads "Key 69 plays 440.00 Hz"; the frequency always
    // has two decimals.
    return "Key " + juce::String(loaded.map->referenceKey()) + " plays " + juce::String(loaded.map->referenceHz(), 2)
        + " Hz";
}

Tuning InstanceTuning::tuning() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return loaded.tuning;
}

void InstanceTuning::writeState(juce::XmlElement& state) const
{
    const std::lock_guard<std::mutex> lock(mutex);
    // Only the parts that are present are written, so a state without these attributes restores
    // twelve equal.
    if (loaded.scale)
    {
        state.setAttribute(kScaleText, loaded.scaleText);
        state.setAttribute(kScaleName, loaded.scaleName);
    }
    if (loaded.map)
    {
        state.setAttribute(kMapText, loaded.mapText);
        state.setAttribute(kMapName, loaded.mapName);
    }
}

void InstanceTuning::readState(const juce::XmlElement& state)
{
    // Starting from twelve equal stops an earlier tuning from surviving a state that names none.
    // The scale goes first because the map is checked against it. A refused scale skips the map,
    // and a refused map undoes the scale: a valid scale with a map that does not fit ends at
    // twelve equal.
    resetToTwelveEqual();
    // A damaged tuning is not half taken: any part refused leaves twelve equal.
    bool whole = true;
    if (state.hasAttribute(kScaleText))
        whole = loadScale(state.getStringAttribute(kScaleText), state.getStringAttribute(kScaleName)).isEmpty();
    if (whole && state.hasAttribute(kMapText))
        whole = loadKeyboardMap(state.getStringAttribute(kMapText), state.getStringAttribute(kMapName)).isEmpty();
    if (!whole)
        resetToTwelveEqual();
}

} // namespace qm
