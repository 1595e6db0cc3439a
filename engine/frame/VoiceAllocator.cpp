/*
 * Assigns voices from a fixed pool to notes in each key mode, and tracks held keys and the sustain
 * pedal. startNote picks voices through pickVoice, which stays within voiceBudget, and startVoice
 * sets each voice's pitch, glide, envelopes and pan. releaseNote either retunes a monophonic
 * unison stack to the last entry of heldKeys or marks voices released or sustained. pressKey and
 * releaseKey keep heldKeys in press order, and releaseNote and setSustain read that list.
 */
#include "engine/frame/VoiceAllocator.h"

#include "core/Random.h"
#include "engine/voice/PanLaw.h"
#include "params/ParamDefs.h"
#include "params/ParamValues.h"

#include <algorithm>
#include <cstdlib>

namespace qm {

namespace {

constexpr int kMonoVoices = 8;
constexpr int kSemitoneSlots = 8;

int unisonSize(const float* params) { return std::clamp(slotInt(params[param::univ]), 2, 8); }

KeyMode keyMode(const float* params) { return static_cast<KeyMode>(slotInt(params[param::keymode])); }

} // namespace

VoiceAllocator::VoiceAllocator(const float* slots, const RateTables& rateTables) : params(slots), tables(rateTables)
{
    // Seeds are the voice number plus one times kGoldenRatioSeed, so voice 0 gets the constant
    // itself rather than zero.
    for (int k = 0; k < kMaxVoices; ++k)
        pool[static_cast<size_t>(k)].rng = static_cast<uint32_t>(k + 1) * kGoldenRatioSeed;
}

int VoiceAllocator::voiceBudget() const
{
    int perNote;
    switch (keyMode(params))
    {
        case KeyMode::dual: perNote = 2; break;
        case KeyMode::quad: perNote = 4; break;
        case KeyMode::mono: return kMonoVoices; // whatever the polyphony
        case KeyMode::unison: perNote = unisonSize(params); break;
        default: perNote = 1; break;
    }
    // Voices per note times polyphony, with polyphony capped at 16 and the total at kMaxVoices.
    // For example, dual at polyphony 3 asks for 6. A polyphony below 1 counts as one note.
    const int polyphony = intParam(param::poly);
    if (polyphony < 1)
        return std::min(perNote, kMaxVoices);
    return std::min(perNote * std::min(polyphony, 16), kMaxVoices);
}

int VoiceAllocator::pickVoice() const
{
    const int budget = voiceBudget();
    // Free voices come first, lowest number first. Voices above the budget are never chosen, even
    // when idle.
    for (int i = 0; i < budget; ++i)
        if (!pool[static_cast<size_t>(i)].active)
            return i;

    // Oldest release first, then the oldest note; ties go to the lower number.
    int oldestReleased = -1;
    int oldest = 0;
    for (int i = 0; i < budget; ++i)
    {
        const Voice& v = pool[static_cast<size_t>(i)];
        if (v.released && (oldestReleased < 0 || v.serial < pool[static_cast<size_t>(oldestReleased)].serial))
            oldestReleased = i;
        if (v.serial < pool[static_cast<size_t>(oldest)].serial)
            oldest = i;
    }
    // A released voice is taken before any held one, even when a held voice is older.
    return oldestReleased >= 0 ? oldestReleased : oldest;
}

int32_t VoiceAllocator::semitoneOffset(int slot) const
{
    // The slot stores the shift biased by kUnchangedSemitone; the unbiased difference is scaled to
    // pitch units.
    return (intParam(param::semi1 + slot) - kUnchangedSemitone) * kPitchUnitsPerSemitone;
}

// Pitch units per control chunk that cross the interval in the glide time;
// at least one, so every glide arrives.
int32_t VoiceAllocator::glideStepTo(int32_t from, int32_t to, int glide) const
{
    // Glide settings above kMaxGlide use the last table entry. For example, 1024 pitch units over
    // 100 chunks gives a step of 10.
    const int32_t chunks = tables.glideChunkTable[static_cast<size_t>(std::min(glide, kMaxGlide))];
    return std::max(1, std::abs(to - from) / chunks);
}

void VoiceAllocator::startVoice(int key, int velocity, int groupIndex, int groupSize, int32_t offset, bool legato)
{
    Voice& v = pool[static_cast<size_t>(pickVoice())];
    // Tells a reused voice from a free one. Only a free voice gets its filter and amplitude ramp
    // cleared below.
    const bool wasActive = v.active;

    v.active = true;
    v.updateDue = true; // its new pitch and envelopes sound from its first sample
    v.released = false;
    v.sustained = false;
    v.note = key;
    v.velocity = velocity;
    v.groupIndex = groupIndex;
    v.groupSize = groupSize;
    // Serials grow with each start, so the smallest serial in pickVoice is the oldest note.
    v.serial = ++voiceSerial;
    v.pitchOffset = offset;
    v.targetPitch = keyPitch(tuning, key) + offset;

    // Glide from the previous note: always, or in "Legato" mode only when
    // the voice continues a held note.
    const int glide = intParam(param::glide);
    // No glide when glide is zero, before any note has played (lastNote -1), or in legato mode
    // when this voice does not continue a held note.
    if (glide <= 0 || lastNote == -1 || (intParam(param::glmode) != static_cast<int>(GlideMode::always) && !legato))
    {
        v.currentPitch = v.targetPitch;
        v.glideStep = 0;
    }
    else
    {
        // The voice starts at the previous key's pitch plus its own offset. The step comes from
        // the bare key pitches, whose distance equals that of the offset ones.
        v.currentPitch = offset + lastPitch;
        v.glideStep = glideStepTo(lastPitch, keyPitch(tuning, key), glide);
    }

    // A legato start on a voice still sounding keeps envelopes, phases and sample position, so
    // only the pitch moves. Any other start retriggers them.
    if (!wasActive || !legato)
    {
        restartEnvelope(v.env1);
        restartEnvelope(v.env2);
        restartEnvelope(v.env3);
        if (!wasActive)
        {
            v.filter.reset();
            v.ampLevel = 0;
            v.rampCoef0 = v.filter.cutoffCoef;
            v.rampGain0 = 0;
            v.rampAge = 0;
        }
        v.oscPhase = 0;
        v.subPhase = 0;
        v.rng = Random::advance(v.rng);
        v.analog.aoPhase = v.rng; // free-running oscillators start anywhere
        v.samplePos = 0;
        v.analog.aoSubPhase = 0;
        v.sampleDone = false;
        v.lfoFade = 0;
    }

    // Pan is set on every start, legato included, from the spread slot and the voice's place in
    // its group.
    const PanGains pan =
        panGains(panPosition(static_cast<int32_t>(params[param::spread]), groupIndex, groupSize, panCounter));
    v.panLeft = pan.left;
    v.panRight = pan.right;

    v.pitchDriftTarget = 0;
    v.cutoffDriftTarget = 0;
}

void VoiceAllocator::releaseHeldVoices()
{
    for (auto& v : pool)
        if (v.active && !v.released)
            v.released = true;
}

bool VoiceAllocator::startNote(int key, int velocity)
{
    // An unmapped key starts nothing and returns false. Otherwise the result is true only when no
    // voice was held before this note.
    if (!keySounds(tuning, key))
        return false;
    bool held = false;
    for (const auto& v : pool)
        held = held || (v.active && !v.released);

    switch (keyMode(params))
    {
        case KeyMode::mono:
            // Held voices go into release first. With held true, the eight new voices continue
            // legato on any reused voice that was still active.
            releaseHeldVoices();
            for (int i = 0; i < kMonoVoices; ++i)
                startVoice(key, velocity, i, kMonoVoices, semitoneOffset(i), held);
            break;

        case KeyMode::unison:
        {
            const int n = unisonSize(params);
            // The detune constant is single precision, widened for the
            // product: 100 % spreads the stack over +-89/256 semitone.
            const int32_t spreadWidth =
                static_cast<int32_t>(static_cast<double>(0.9f) * static_cast<double>(params[param::unidet]));
            // The stack counts as monophonic when it fills the whole budget, as with polyphony 1
            // or below. Only then do held voices release and the new stack continue legato.
            const bool monophonic = n >= voiceBudget();
            if (monophonic)
                releaseHeldVoices();
            int32_t m = (1 - n) * spreadWidth;
            for (int i = 0; i < n; ++i)
            {
                startVoice(key, velocity, i, n, semitoneOffset(0) + m / (n - 1), held && monophonic);
                m += 2 * spreadWidth;
            }
            break;
        }

        default:
        {
            const KeyMode mode = keyMode(params);
            const int n = mode == KeyMode::dual ? 2 : (mode == KeyMode::quad ? 4 : 1);
            // In single mode with semikey on, successive notes step through slots 0..7 in turn.
            // Dual and quad always use slots 0..n-1.
            const bool cycleSlots = n == 1 && isOn(param::semikey);
            for (int i = 0; i < n; ++i)
            {
                int slot = i;
                if (cycleSlots)
                {
                    slot = semiKeyIndex;
                    semiKeyIndex = (semiKeyIndex + 1) % kSemitoneSlots;
                }
                startVoice(key, velocity, i, n, semitoneOffset(slot), false);
            }
            break;
        }
    }

    // These are the glide source for the next note and carry no semitone offset.
    lastNote = key;
    lastPitch = keyPitch(tuning, key);
    return !held;
}

void VoiceAllocator::releaseNote(int key)
{
    // A monophonic unison stack returns to the newest key still held.
    if (keyMode(params) == KeyMode::unison && intParam(param::poly) <= 1 && !isOn(param::arpon) && heldCount > 0)
    {
        // This path runs only in unison with polyphony 1 or below, the arpeggiator off and some
        // key still listed. The released key's voices retune to the last listed key instead of
        // releasing.
        const int newest = heldKeys[static_cast<size_t>(heldCount) - 1];
        const int glide = std::min(intParam(param::glide), kMaxGlide);
        for (auto& v : pool)
        {
            if (!v.active || v.released || v.note != key)
                continue;
            v.note = newest;
            v.targetPitch = keyPitch(tuning, newest) + v.pitchOffset;
            // A glide of zero jumps. Otherwise the step is sized from the voice's current pitch,
            // which may be mid-glide.
            if (glide <= 0)
            {
                v.currentPitch = v.targetPitch;
                v.glideStep = 0;
            }
            else
                v.glideStep = glideStepTo(v.currentPitch, v.targetPitch, glide);
        }
        lastNote = newest;
        lastPitch = keyPitch(tuning, newest);
        return;
    }

    for (auto& v : pool)
    {
        if (!v.active || v.released || v.note != key)
            continue;
        // With the pedal down, the voice is only marked sustained and keeps sounding until
        // setSustain(false).
        if (sustainDown)
            v.sustained = true;
        else
            v.released = true;
    }
}

bool VoiceAllocator::removeHeldKey(int key)
{
    // Later entries shift down so the list keeps press order. The result tells whether the key was
    // listed.
    int32_t* end = heldKeys.data() + heldCount;
    int32_t* found = std::find(heldKeys.data(), end, key);
    if (found == end)
        return false;
    std::copy(found + 1, end, found);
    --heldCount;
    return true;
}

bool VoiceAllocator::isHeld(int key) const
{
    const int32_t* end = heldKeys.data() + heldCount;
    return std::find(heldKeys.data(), end, key) != end;
}

void VoiceAllocator::pressKey(int key)
{
    removeHeldKey(key); // a key pressed again moves to the end
    // When the list is full, the new key is dropped, not the oldest.
    if (heldCount < kMaxHeldKeys)
        heldKeys[static_cast<size_t>(heldCount++)] = key;
}

void VoiceAllocator::releaseKey(int key) { removeHeldKey(key); }

void VoiceAllocator::setSustain(bool down)
{
    sustainDown = down;
    if (down)
        return;
    for (auto& v : pool)
    {
        // On pedal up, a sustained voice whose key is down again keeps sounding and keeps its
        // sustained mark.
        if (v.active && v.sustained && !v.released && !isHeld(v.note))
        {
            v.released = true;
            v.sustained = false;
        }
    }
}

void VoiceAllocator::allNotesOff(bool hard)
{
    // Hard clears voices at once; otherwise each goes into release. Both forget held keys and
    // sustain marks but leave the pedal state.
    heldCount = 0;
    for (auto& v : pool)
    {
        if (hard)
            v.active = false;
        else
            v.released = true;
        v.sustained = false;
    }
}

} // namespace qm
