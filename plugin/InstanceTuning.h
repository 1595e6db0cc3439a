// The tuning an instance plays: a scale and a keyboard map as their files'
// texts, with the names they were loaded under. It belongs to the instance
// (the host state keeps the full texts, so a project sounds the same on
// another computer), not to the sound. Loading refuses a broken text with
// the line it is on and changes nothing; every change is published to the
// engine at once. Message thread, except that the host state may be read
// from any thread.
#pragma once

#include "engine/Engine.h"
#include "library/KeyboardMap.h"
#include "library/ScalaScale.h"
#include "library/Tuning.h"

#include <juce_core/juce_core.h>

#include <mutex>
#include <optional>

namespace qm {

class InstanceTuning
{
public:
    // The most a scale or map file may hold.
    static constexpr juce::int64 kMaxFileBytes = 1024 * 1024;

    explicit InstanceTuning(Engine& engine);

    // Empty on success, else why the text was refused (nothing changed).
    // A scale refused also when the loaded map names degrees past it.
    juce::String loadScale(const juce::String& text, const juce::String& name);
    juce::String loadKeyboardMap(const juce::String& text, const juce::String& name);
    // The file's text under its file name.
    juce::String loadScaleFile(const juce::File& file);
    juce::String loadKeyboardMapFile(const juce::File& file);
    void resetToTwelveEqual();

    bool hasScale() const;
    bool hasKeyboardMap() const;
    juce::String scaleName() const;
    juce::String scaleDescription() const;
    juce::String keyboardMapName() const;
    // "Key 69 plays 440 Hz" for the loaded map.
    juce::String keyboardMapSummary() const;
    Tuning tuning() const;

    // The host state's attributes; a state without them, or with texts that
    // no longer load, is twelve equal.
    void writeState(juce::XmlElement& state) const;
    void readState(const juce::XmlElement& state);

private:
    struct Loaded
    {
        juce::String scaleText, scaleName, mapText, mapName;
        std::optional<ScalaScale> scale;
        std::optional<KeyboardMap> map;
        Tuning tuning;
    };

    // Makes the tuning of `next`, and when it fits publishes it and keeps
    // `next`; else the problem.
    juce::String apply(Loaded next);
    juce::String loadFile(const juce::File& file, bool scale);

    Engine& engine;
    Loaded loaded;
    mutable std::mutex mutex; // guards `loaded` against host state reads
};

} // namespace qm
