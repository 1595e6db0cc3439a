// Per-note expression: a note started on a member channel of an MPE zone
// follows that channel's pitch bend, pressure and slide. A voice finds its
// values through its key, so whatever plays the key (every voice of a
// unison stack, a mono voice returning to a held key, an arpeggio step)
// carries the expression of the finger that holds it.
#pragma once

#include <array>
#include <cstdint>

namespace qm {

class NoteExpression
{
public:
    static constexpr int kChannels = 16;

    struct Values
    {
        int32_t pitch = 0;    // 1/256 semitone
        int32_t pressure = 0; // Q15, 0..32767
        int32_t slide = 0;    // Q15, 0..32767
    };

    // Every channel neutral and no key following one.
    void reset();

    // The key's notes follow `channel` (1..16) from now on; 0 (or any other
    // value) makes them plain notes. A key keeps its channel after its
    // note-off, so a releasing note still follows its finger's bend, until
    // the channel starts another key: the released key then keeps the
    // values it had.
    void assignKey(int key, int channel);

    void setPitch(int channel, int32_t pitch);
    void setPressure(int channel, int32_t pressure);
    void setSlide(int channel, int32_t slide);

    // False until a key follows a channel: every voice plays the shared
    // controls.
    bool inUse() const { return used; }
    Values forKey(int key) const;

private:
    static bool validChannel(int channel) { return channel >= 1 && channel <= kChannels; }

    std::array<Values, kChannels + 1> channels {}; // [0] stays neutral
    std::array<uint8_t, 128> keyChannel {};        // 0: the key follows no channel
    std::array<Values, 128> keptValues {};         // of keys that follow no channel
    bool used = false;
};

} // namespace qm
