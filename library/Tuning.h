// What every key plays under a scale and a keyboard map. Without a map,
// key 60 is the scale's unison at its twelve-equal pitch and Master Tune
// moves everything as usual. With a map, the reference key plays the map's
// reference frequency exactly, whatever Master Tune says: the map fixes
// absolute pitches, as the format means it.
#pragma once

#include "engine/frame/KeyTuning.h"
#include "library/KeyboardMap.h"
#include "library/ScalaScale.h"

#include <array>
#include <optional>
#include <string>

namespace qm {

class Tuning
{
public:
    static constexpr int kKeys = KeyTuning::kKeys;
    static constexpr int kMiddleKey = 60; // the unison when no map says otherwise

    Tuning(); // twelve equal

    // A null scale is twelve equal steps; a null map puts the unison on
    // key 60. Nothing, with `problem` set, when the map does not fit the
    // scale.
    static std::optional<Tuning> make(const ScalaScale* scale, const KeyboardMap* map, std::string& problem);

    bool sounds(int key) const { return mapped[static_cast<size_t>(key)]; }
    bool followsMasterTune() const { return relative; }
    // Cents the key lies above its twelve-equal pitch (at Master Tune 440).
    double centsFromEqual(int key) const { return offsets[static_cast<size_t>(key)]; }
    // What the key plays under a Master Tune (Hz of A above middle C).
    double frequencyHz(int key, double masterTune) const;

    // The engine's table, in its pitch units.
    KeyTuning keyTuning() const;

private:
    std::array<double, kKeys> offsets {};
    std::array<bool, kKeys> mapped {};
    bool relative = true;
};

} // namespace qm
