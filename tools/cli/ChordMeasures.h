// Measurements of the held and released chord for the preset QA: its peak,
// its loudness while held and how long its tail sounds after the release.
#pragma once

#include <vector>

namespace qm::cli {

// The level below which a tail counts as over.
constexpr double kTailFloorDbfs = -80.0;

struct ChordMeasures
{
    float peak = 0.0f;            // largest sample magnitude of both channels
    double loudnessLufs = -200.0; // K-weighted gated loudness while the keys are held
    double tailDbfs = -200.0;     // peak from tailLimitSeconds after the release to the render's end
    double tailSeconds = 0.0;     // release to the last sample above kTailFloorDbfs
    bool tailEnds = true;         // the render reached a point after which all stays below the floor
};

// left and right hold the render from the chord's note-on; the keys are up
// after holdSeconds. A render that stops before tailLimitSeconds after the
// release is taken as silent from its end on (the renderer stops early only
// after a long stretch below the floor).
ChordMeasures measureChord(const std::vector<float>& left, const std::vector<float>& right, double rate,
                           double holdSeconds, double tailLimitSeconds);

} // namespace qm::cli
