// Pins the binary layout and constant values of platform/vst2/pluginterfaces/vst2.x,
// the VST 2.4 interface declarations that JUCE's VST2 wrapper is compiled against.
// Hosts load the plug-in through exactly these offsets and numbers, so any
// change here is an ABI break.

#include <cstddef>
#include <cstdint>

#include <gtest/gtest.h>

#include <pluginterfaces/vst2.x/aeffect.h>
#include <pluginterfaces/vst2.x/aeffectx.h>

namespace qm::test {

namespace {
// The pointer width decides which of the two expected layouts applies. Every function pointer,
// pointer, VstIntPtr and the padding before them change with it.
constexpr bool is64Bit = sizeof(void*) == 8;

// Picks the expected value for the current pointer size.
constexpr std::size_t bySize(std::size_t on64, std::size_t on32) { return is64Bit ? on64 : on32; }
} // namespace

// The fixed-width types pin every int field offset checked below. VstIntPtr must match the pointer
// width for the two-column offsets to hold.
TEST(Vst2Abi, IntegerTypes)
{
    EXPECT_EQ(sizeof(VstInt16), 2u);
    EXPECT_EQ(sizeof(VstInt32), 4u);
    EXPECT_EQ(sizeof(VstInt64), 8u);
    EXPECT_EQ(sizeof(VstIntPtr), sizeof(void*));
}

// Both spellings of the magic must agree, which pins the byte order in which CCONST packs its four
// characters.
TEST(Vst2Abi, MagicAndVersion)
{
    EXPECT_EQ(kEffectMagic, 0x56737450);
    EXPECT_EQ(CCONST('V', 's', 't', 'P'), 0x56737450);
    EXPECT_EQ(kVstVersion, 2400);
}

TEST(Vst2Abi, AEffectLayout)
{
    // future is a 56-byte array that starts at 136 or 88, so the totals are 136 + 56 = 192 and 88
    // + 56 = 144.
    EXPECT_EQ(sizeof(AEffect), bySize(192, 144));

    EXPECT_EQ(offsetof(AEffect, magic), 0u);
    EXPECT_EQ(offsetof(AEffect, dispatcher), bySize(8, 4));
    EXPECT_EQ(offsetof(AEffect, process), bySize(16, 8));
    EXPECT_EQ(offsetof(AEffect, setParameter), bySize(24, 12));
    EXPECT_EQ(offsetof(AEffect, getParameter), bySize(32, 16));
    EXPECT_EQ(offsetof(AEffect, numPrograms), bySize(40, 20));
    EXPECT_EQ(offsetof(AEffect, numParams), bySize(44, 24));
    EXPECT_EQ(offsetof(AEffect, numInputs), bySize(48, 28));
    EXPECT_EQ(offsetof(AEffect, numOutputs), bySize(52, 32));
    EXPECT_EQ(offsetof(AEffect, flags), bySize(56, 36));
    // On 64-bit, flags is a 4-byte int at 56 and resvd1 is pointer-sized, so 4 bytes of padding
    // put resvd1 at 64. On 32-bit it follows directly at 40.
    EXPECT_EQ(offsetof(AEffect, resvd1), bySize(64, 40));
    EXPECT_EQ(offsetof(AEffect, resvd2), bySize(72, 44));
    // initialDelay, realQualities, offQualities and ioRatio are four 4-byte fields, so object
    // begins 16 bytes later: 80 + 16 = 96, or 48 + 16 = 64.
    EXPECT_EQ(offsetof(AEffect, initialDelay), bySize(80, 48));
    EXPECT_EQ(offsetof(AEffect, realQualities), bySize(84, 52));
    EXPECT_EQ(offsetof(AEffect, offQualities), bySize(88, 56));
    EXPECT_EQ(offsetof(AEffect, ioRatio), bySize(92, 60));
    EXPECT_EQ(offsetof(AEffect, object), bySize(96, 64));
    EXPECT_EQ(offsetof(AEffect, user), bySize(104, 68));
    // After the two pointer-sized fields, uniqueID and version are 4-byte ints. processReplacing
    // then lands on an 8-byte boundary at 120 without padding.
    EXPECT_EQ(offsetof(AEffect, uniqueID), bySize(112, 72));
    EXPECT_EQ(offsetof(AEffect, version), bySize(116, 76));
    EXPECT_EQ(offsetof(AEffect, processReplacing), bySize(120, 80));
    EXPECT_EQ(offsetof(AEffect, processDoubleReplacing), bySize(128, 84));
    EXPECT_EQ(offsetof(AEffect, future), bySize(136, 88));
    EXPECT_EQ(sizeof(AEffect::future), 56u);
}

// Each flag occupies its own bit. The bits between them (1 to 3, 6, 7, 10 and 11) are not pinned
// by this test.
TEST(Vst2Abi, EffectFlags)
{
    EXPECT_EQ(effFlagsHasEditor, 1 << 0);
    EXPECT_EQ(effFlagsCanReplacing, 1 << 4);
    EXPECT_EQ(effFlagsProgramChunks, 1 << 5);
    EXPECT_EQ(effFlagsIsSynth, 1 << 8);
    EXPECT_EQ(effFlagsNoSoundInStop, 1 << 9);
    EXPECT_EQ(effFlagsCanDoubleReplacing, 1 << 12);
}

// The opcode numbers have gaps (4, 5, 9 and more are absent from this list), so each is checked on
// its own rather than as a run.
TEST(Vst2Abi, EffectOpcodes)
{
    EXPECT_EQ(effOpen, 0);
    EXPECT_EQ(effClose, 1);
    EXPECT_EQ(effSetProgram, 2);
    EXPECT_EQ(effGetProgram, 3);
    EXPECT_EQ(effGetParamLabel, 6);
    EXPECT_EQ(effGetParamDisplay, 7);
    EXPECT_EQ(effGetParamName, 8);
    EXPECT_EQ(effSetSampleRate, 10);
    EXPECT_EQ(effSetBlockSize, 11);
    EXPECT_EQ(effMainsChanged, 12);
    EXPECT_EQ(effEditGetRect, 13);
    EXPECT_EQ(effEditOpen, 14);
    EXPECT_EQ(effEditClose, 15);
    EXPECT_EQ(effEditIdle, 19);
    EXPECT_EQ(effGetChunk, 23);
    EXPECT_EQ(effSetChunk, 24);
    EXPECT_EQ(effProcessEvents, 25);
    EXPECT_EQ(effCanBeAutomated, 26);
    EXPECT_EQ(effGetProgramNameIndexed, 29);
    EXPECT_EQ(effGetInputProperties, 33);
    EXPECT_EQ(effGetOutputProperties, 34);
    EXPECT_EQ(effGetPlugCategory, 35);
    EXPECT_EQ(effSetSpeakerArrangement, 42);
    EXPECT_EQ(effSetBypass, 44);
    EXPECT_EQ(effGetEffectName, 45);
    EXPECT_EQ(effGetVendorString, 47);
    EXPECT_EQ(effGetProductString, 48);
    EXPECT_EQ(effGetVendorVersion, 49);
    EXPECT_EQ(effVendorSpecific, 50);
    EXPECT_EQ(effCanDo, 51);
    EXPECT_EQ(effGetTailSize, 52);
    EXPECT_EQ(effGetParameterProperties, 56);
    EXPECT_EQ(effGetVstVersion, 58);
    EXPECT_EQ(effEditKeyDown, 59);
    EXPECT_EQ(effEditKeyUp, 60);
    EXPECT_EQ(effGetSpeakerArrangement, 69);
    EXPECT_EQ(effShellGetNextPlugin, 70);
    EXPECT_EQ(effStartProcess, 71);
    EXPECT_EQ(effStopProcess, 72);
    EXPECT_EQ(effSetProcessPrecision, 77);
    EXPECT_EQ(effGetNumMidiInputChannels, 78);
    EXPECT_EQ(effGetNumMidiOutputChannels, 79);
}

// The numbers the plug-in passes to the host callback have gaps as well, so each value is pinned
// individually.
TEST(Vst2Abi, HostOpcodes)
{
    EXPECT_EQ(audioMasterAutomate, 0);
    EXPECT_EQ(audioMasterVersion, 1);
    EXPECT_EQ(audioMasterCurrentId, 2);
    EXPECT_EQ(audioMasterIdle, 3);
    EXPECT_EQ(audioMasterWantMidi, 6);
    EXPECT_EQ(audioMasterGetTime, 7);
    EXPECT_EQ(audioMasterProcessEvents, 8);
    EXPECT_EQ(audioMasterIOChanged, 13);
    EXPECT_EQ(audioMasterSizeWindow, 15);
    EXPECT_EQ(audioMasterGetSampleRate, 16);
    EXPECT_EQ(audioMasterGetBlockSize, 17);
    EXPECT_EQ(audioMasterGetCurrentProcessLevel, 23);
    EXPECT_EQ(audioMasterGetVendorString, 32);
    EXPECT_EQ(audioMasterGetProductString, 33);
    EXPECT_EQ(audioMasterGetVendorVersion, 34);
    EXPECT_EQ(audioMasterCanDo, 37);
    EXPECT_EQ(audioMasterUpdateDisplay, 42);
    EXPECT_EQ(audioMasterBeginEdit, 43);
    EXPECT_EQ(audioMasterEndEdit, 44);
}

// These lengths size the text buffers exchanged between plug-in and host, so both sides must agree
// on each of them.
TEST(Vst2Abi, StringLengths)
{
    EXPECT_EQ(kVstMaxProgNameLen, 24);
    EXPECT_EQ(kVstMaxParamStrLen, 8);
    EXPECT_EQ(kVstMaxVendorStrLen, 64);
    EXPECT_EQ(kVstMaxProductStrLen, 64);
    EXPECT_EQ(kVstMaxEffectNameLen, 32);
    EXPECT_EQ(kVstMaxNameLen, 64);
    EXPECT_EQ(kVstMaxLabelLen, 64);
    EXPECT_EQ(kVstMaxShortLabelLen, 8);
}

// Four 16-bit fields with no padding give 4 × 2 = 8 bytes, in the order top, left, bottom, right.
TEST(Vst2Abi, ERectLayout)
{
    EXPECT_EQ(sizeof(ERect), 8u);
    EXPECT_EQ(offsetof(ERect, top), 0u);
    EXPECT_EQ(offsetof(ERect, left), 2u);
    EXPECT_EQ(offsetof(ERect, bottom), 4u);
    EXPECT_EQ(offsetof(ERect, right), 6u);
}

TEST(Vst2Abi, EventLayouts)
{
    EXPECT_EQ(kVstMidiType, 1);
    EXPECT_EQ(kVstSysExType, 6);

    // VstEvent's four 4-byte fields fill 0 to 15, and VstMidiEvent keeps that header and the same
    // 32-byte total.
    EXPECT_EQ(sizeof(VstEvent), 32u);
    EXPECT_EQ(offsetof(VstEvent, type), 0u);
    EXPECT_EQ(offsetof(VstEvent, byteSize), 4u);
    EXPECT_EQ(offsetof(VstEvent, deltaFrames), 8u);
    EXPECT_EQ(offsetof(VstEvent, flags), 12u);

    EXPECT_EQ(sizeof(VstMidiEvent), 32u);
    EXPECT_EQ(offsetof(VstMidiEvent, noteLength), 16u);
    EXPECT_EQ(offsetof(VstMidiEvent, noteOffset), 20u);
    EXPECT_EQ(offsetof(VstMidiEvent, midiData), 24u);
    // detune and noteOffVelocity are single bytes right after the 4-byte midiData, at 28 and 29.
    EXPECT_EQ(offsetof(VstMidiEvent, detune), 28u);
    EXPECT_EQ(offsetof(VstMidiEvent, noteOffVelocity), 29u);

    // After dumpBytes at 16, the pointer-sized resvd1 needs 8-byte alignment on 64-bit, which
    // leaves 4 bytes of padding (24 instead of 20). Each later pointer adds 8 or 4.
    EXPECT_EQ(sizeof(VstMidiSysexEvent), bySize(48, 32));
    EXPECT_EQ(offsetof(VstMidiSysexEvent, dumpBytes), 16u);
    EXPECT_EQ(offsetof(VstMidiSysexEvent, resvd1), bySize(24, 20));
    EXPECT_EQ(offsetof(VstMidiSysexEvent, sysexDump), bySize(32, 24));
    EXPECT_EQ(offsetof(VstMidiSysexEvent, resvd2), bySize(40, 28));

    // Behind numEvents, reserved is pointer-sized and aligned, so events starts at 16 or 8. The
    // totals of 32 and 16 leave room for exactly two pointers in the declared events array.
    EXPECT_EQ(sizeof(VstEvents), bySize(32, 16));
    EXPECT_EQ(offsetof(VstEvents, numEvents), 0u);
    EXPECT_EQ(offsetof(VstEvents, reserved), bySize(8, 4));
    EXPECT_EQ(offsetof(VstEvents, events), bySize(16, 8));
}

TEST(Vst2Abi, TimeInfoLayout)
{
    // Eight doubles fill bytes 0 to 63 and six 4-byte ints run from 64 to 88. The layout is
    // therefore the same on both pointer widths.
    EXPECT_EQ(sizeof(VstTimeInfo), 88u);
    EXPECT_EQ(offsetof(VstTimeInfo, samplePos), 0u);
    EXPECT_EQ(offsetof(VstTimeInfo, sampleRate), 8u);
    EXPECT_EQ(offsetof(VstTimeInfo, nanoSeconds), 16u);
    EXPECT_EQ(offsetof(VstTimeInfo, ppqPos), 24u);
    EXPECT_EQ(offsetof(VstTimeInfo, tempo), 32u);
    EXPECT_EQ(offsetof(VstTimeInfo, barStartPos), 40u);
    EXPECT_EQ(offsetof(VstTimeInfo, cycleStartPos), 48u);
    EXPECT_EQ(offsetof(VstTimeInfo, cycleEndPos), 56u);
    EXPECT_EQ(offsetof(VstTimeInfo, timeSigNumerator), 64u);
    EXPECT_EQ(offsetof(VstTimeInfo, timeSigDenominator), 68u);
    EXPECT_EQ(offsetof(VstTimeInfo, smpteOffset), 72u);
    EXPECT_EQ(offsetof(VstTimeInfo, smpteFrameRate), 76u);
    EXPECT_EQ(offsetof(VstTimeInfo, samplesToNextClock), 80u);
    EXPECT_EQ(offsetof(VstTimeInfo, flags), 84u);

    // Transport state uses bits 0 to 3 and the validity flags use bits 8 to 15, so both kinds can
    // share the flags field.
    EXPECT_EQ(kVstTransportChanged, 1 << 0);
    EXPECT_EQ(kVstTransportPlaying, 1 << 1);
    EXPECT_EQ(kVstTransportCycleActive, 1 << 2);
    EXPECT_EQ(kVstTransportRecording, 1 << 3);
    EXPECT_EQ(kVstNanosValid, 1 << 8);
    EXPECT_EQ(kVstPpqPosValid, 1 << 9);
    EXPECT_EQ(kVstTempoValid, 1 << 10);
    EXPECT_EQ(kVstBarsValid, 1 << 11);
    EXPECT_EQ(kVstCyclePosValid, 1 << 12);
    EXPECT_EQ(kVstTimeSigValid, 1 << 13);
    EXPECT_EQ(kVstSmpteValid, 1 << 14);
    EXPECT_EQ(kVstClockValid, 1 << 15);

    // The SMPTE rate codes skip some values: 30 fps is 3, not 2.
    EXPECT_EQ(kVstSmpte24fps, 0);
    EXPECT_EQ(kVstSmpte25fps, 1);
    EXPECT_EQ(kVstSmpte30fps, 3);
}

TEST(Vst2Abi, PinAndSpeakerLayouts)
{
    // label takes 64 bytes. flags and arrangementType are ints at 64 and 68, shortLabel is 8 bytes
    // at 72, and future fills the 48 bytes from 80 to 128.
    EXPECT_EQ(sizeof(VstPinProperties), 128u);
    EXPECT_EQ(offsetof(VstPinProperties, label), 0u);
    EXPECT_EQ(offsetof(VstPinProperties, flags), 64u);
    EXPECT_EQ(offsetof(VstPinProperties, arrangementType), 68u);
    EXPECT_EQ(offsetof(VstPinProperties, shortLabel), 72u);
    EXPECT_EQ(offsetof(VstPinProperties, future), 80u);

    EXPECT_EQ(kVstPinIsActive, 1 << 0);
    EXPECT_EQ(kVstPinIsStereo, 1 << 1);
    EXPECT_EQ(kVstPinUseSpeaker, 1 << 2);

    // azimuth, elevation, radius and reserved take 4 bytes each, from 0 to 15. The 64-byte name
    // ends at 80, type sits at 80, and future fills the 28 bytes from 84 to 112.
    EXPECT_EQ(sizeof(VstSpeakerProperties), 112u);
    EXPECT_EQ(offsetof(VstSpeakerProperties, azimuth), 0u);
    EXPECT_EQ(offsetof(VstSpeakerProperties, elevation), 4u);
    EXPECT_EQ(offsetof(VstSpeakerProperties, radius), 8u);
    EXPECT_EQ(offsetof(VstSpeakerProperties, reserved), 12u);
    EXPECT_EQ(offsetof(VstSpeakerProperties, name), 16u);
    EXPECT_EQ(offsetof(VstSpeakerProperties, type), 80u);
    EXPECT_EQ(offsetof(VstSpeakerProperties, future), 84u);

    // The arrangement's two ints are followed by a fixed array with room for eight
    // VstSpeakerProperties of 112 bytes each.
    EXPECT_EQ(sizeof(VstSpeakerArrangement), 8u + 8u * 112u);
    EXPECT_EQ(offsetof(VstSpeakerArrangement, type), 0u);
    EXPECT_EQ(offsetof(VstSpeakerArrangement, numChannels), 4u);
    EXPECT_EQ(offsetof(VstSpeakerArrangement, speakers), 8u);

    // The arrangement codes start below zero: user-defined -2 and empty -1 come before mono 0 and
    // stereo 1.
    EXPECT_EQ(kSpeakerArrUserDefined, -2);
    EXPECT_EQ(kSpeakerArrEmpty, -1);
    EXPECT_EQ(kSpeakerArrMono, 0);
    EXPECT_EQ(kSpeakerArrStereo, 1);

    EXPECT_EQ(kSpeakerM, 0);
    EXPECT_EQ(kSpeakerL, 1);
    EXPECT_EQ(kSpeakerR, 2);
    EXPECT_EQ(kSpeakerC, 3);
}

TEST(Vst2Abi, CategoriesAndPrecision)
{
    // Category and precision codes are plain small numbers, pinned individually like the opcodes.
    EXPECT_EQ(kPlugCategUnknown, 0);
    EXPECT_EQ(kPlugCategEffect, 1);
    EXPECT_EQ(kPlugCategSynth, 2);

    EXPECT_EQ(kVstProcessPrecision32, 0);
    EXPECT_EQ(kVstProcessPrecision64, 1);
}

} // namespace qm::test
