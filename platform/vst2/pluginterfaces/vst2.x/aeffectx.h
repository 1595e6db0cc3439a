/*
    Quenmora: minimal declaration of the VST 2.4 plug-in binary interface,
    extended part (2.x dispatcher and host callback opcodes, events, time
    info, pin and speaker descriptions, plug-in categories).

    Written from the publicly documented binary layout. It declares what
    JUCE's VST2 plug-in wrapper and VST2 hosting code refer to, plus the
    unused/deprecated members that keep enumerator numbering identical to
    the binary interface real hosts expect. Every enumerator carries an
    explicit value so that the numbering never depends on member order.

    See aeffect.h for the packing and namespace notes.
*/

#ifndef QUENMORA_VST2_AEFFECTX_H
#define QUENMORA_VST2_AEFFECTX_H

#include "aeffect.h"

#if defined(_MSC_VER) || defined(__GNUC__) || defined(__clang__)
#pragma pack(push, 8)
#endif

//==============================================================================
/** Maximum string lengths (including the terminating zero) for the 2.x opcodes. */
enum Vst2StringConstants
{
    kVstMaxNameLen = 64,
    kVstMaxLabelLen = 64,
    kVstMaxShortLabelLen = 8,
    kVstMaxCategLabelLen = 24,
    kVstMaxFileNameLen = 100
};

//==============================================================================
// Events (effProcessEvents / audioMasterProcessEvents)

/** Generic event header; every concrete event starts with these four fields. 32 bytes. */
struct VstEvent
{
    VstInt32 type;        // VstEventTypes
    VstInt32 byteSize;    // size of the concrete event struct in bytes
    VstInt32 deltaFrames; // sample offset inside the current block
    VstInt32 flags;
    char data[16];
};

/** Values of VstEvent::type. */
enum VstEventTypes
{
    kVstMidiType = 1,
    kVstAudioType = 2,     // deprecated
    kVstVideoType = 3,     // deprecated
    kVstParameterType = 4, // deprecated
    kVstTriggerType = 5,   // deprecated
    kVstSysExType = 6
};

/** Block of events passed to effProcessEvents / audioMasterProcessEvents.
    `events` is really a variable-length array of numEvents pointers; the
    declared length of 2 is part of the binary layout.
*/
struct VstEvents
{
    VstInt32 numEvents;
    VstIntPtr reserved; // zero
    VstEvent* events[2];
};

/** Short MIDI message (kVstMidiType). 32 bytes. */
struct VstMidiEvent
{
    VstInt32 type;     // kVstMidiType
    VstInt32 byteSize; // sizeof (VstMidiEvent)
    VstInt32 deltaFrames;
    VstInt32 flags; // VstMidiEventFlags

    VstInt32 noteLength; // in samples, 0 if unknown
    VstInt32 noteOffset; // in samples, from note start
    char midiData[4];    // 1 to 3 MIDI bytes, midiData[3] reserved (zero)
    char detune;         // -64 .. +63 cents
    char noteOffVelocity;
    char reserved1; // zero
    char reserved2; // zero
};

/** Bits of VstMidiEvent::flags. */
enum VstMidiEventFlags
{
    kVstMidiEventIsRealtime = 1 << 0
};

/** System exclusive message (kVstSysExType). 48 bytes on 64-bit, 32 on 32-bit. */
struct VstMidiSysexEvent
{
    VstInt32 type;     // kVstSysExType
    VstInt32 byteSize; // sizeof (VstMidiSysexEvent)
    VstInt32 deltaFrames;
    VstInt32 flags; // zero

    VstInt32 dumpBytes; // size of sysexDump in bytes
    VstIntPtr resvd1;   // zero
    char* sysexDump;
    VstIntPtr resvd2; // zero
};

//==============================================================================
// Time info (audioMasterGetTime)

/** Host transport state. 88 bytes on every target. */
struct VstTimeInfo
{
    double samplePos;            // current position in samples (always valid)
    double sampleRate;           // always valid
    double nanoSeconds;          // system time, kVstNanosValid
    double ppqPos;               // musical position in quarter notes, kVstPpqPosValid
    double tempo;                // BPM, kVstTempoValid
    double barStartPos;          // last bar start in quarter notes, kVstBarsValid
    double cycleStartPos;        // kVstCyclePosValid
    double cycleEndPos;          // kVstCyclePosValid
    VstInt32 timeSigNumerator;   // kVstTimeSigValid
    VstInt32 timeSigDenominator; // kVstTimeSigValid
    VstInt32 smpteOffset;        // kVstSmpteValid
    VstInt32 smpteFrameRate;     // VstSmpteFrameRate, kVstSmpteValid
    VstInt32 samplesToNextClock; // MIDI clock, kVstClockValid
    VstInt32 flags;              // VstTimeInfoFlags
};

/** Bits of VstTimeInfo::flags (also the request mask passed as `value` to audioMasterGetTime). */
enum VstTimeInfoFlags
{
    kVstTransportChanged = 1,
    kVstTransportPlaying = 1 << 1,
    kVstTransportCycleActive = 1 << 2,
    kVstTransportRecording = 1 << 3,
    kVstAutomationWriting = 1 << 6,
    kVstAutomationReading = 1 << 7,
    kVstNanosValid = 1 << 8,
    kVstPpqPosValid = 1 << 9,
    kVstTempoValid = 1 << 10,
    kVstBarsValid = 1 << 11,
    kVstCyclePosValid = 1 << 12,
    kVstTimeSigValid = 1 << 13,
    kVstSmpteValid = 1 << 14,
    kVstClockValid = 1 << 15
};

/** Values of VstTimeInfo::smpteFrameRate. 8 and 9 are unassigned. */
enum VstSmpteFrameRate
{
    kVstSmpte24fps = 0,
    kVstSmpte25fps = 1,
    kVstSmpte2997fps = 2,
    kVstSmpte30fps = 3,
    kVstSmpte2997dfps = 4,
    kVstSmpte30dfps = 5,
    kVstSmpteFilm16mm = 6,
    kVstSmpteFilm35mm = 7,
    kVstSmpte239fps = 10,
    kVstSmpte249fps = 11,
    kVstSmpte599fps = 12,
    kVstSmpte60fps = 13
};

//==============================================================================
/** Host -> plug-in opcodes, 2.x range 25..79 (continues AEffectOpcodes). */
enum AEffectXOpcodes
{
    effProcessEvents = 25,
    effCanBeAutomated = 26,
    effString2Parameter = 27,
    effGetNumProgramCategories = 28, // deprecated
    effGetProgramNameIndexed = 29,
    effCopyProgram = 30,   // deprecated
    effConnectInput = 31,  // deprecated
    effConnectOutput = 32, // deprecated
    effGetInputProperties = 33,
    effGetOutputProperties = 34,
    effGetPlugCategory = 35,
    effGetCurrentPosition = 36,   // deprecated
    effGetDestinationBuffer = 37, // deprecated
    effOfflineNotify = 38,
    effOfflinePrepare = 39,
    effOfflineRun = 40,
    effProcessVarIo = 41,
    effSetSpeakerArrangement = 42,
    effSetBlockSizeAndSampleRate = 43, // deprecated
    effSetBypass = 44,
    effGetEffectName = 45,
    effGetErrorText = 46, // deprecated
    effGetVendorString = 47,
    effGetProductString = 48,
    effGetVendorVersion = 49,
    effVendorSpecific = 50,
    effCanDo = 51,
    effGetTailSize = 52,
    effIdle = 53,            // deprecated
    effGetIcon = 54,         // deprecated
    effSetViewPosition = 55, // deprecated
    effGetParameterProperties = 56,
    effKeysRequired = 57, // deprecated
    effGetVstVersion = 58,
    effEditKeyDown = 59,
    effEditKeyUp = 60,
    effSetEditKnobMode = 61,
    effGetMidiProgramName = 62,
    effGetCurrentMidiProgram = 63,
    effGetMidiProgramCategory = 64,
    effHasMidiProgramsChanged = 65,
    effGetMidiKeyName = 66,
    effBeginSetProgram = 67,
    effEndSetProgram = 68,
    effGetSpeakerArrangement = 69,
    effShellGetNextPlugin = 70,
    effStartProcess = 71,
    effStopProcess = 72,
    effSetTotalSampleToProcess = 73,
    effSetPanLaw = 74,
    effBeginLoadBank = 75,
    effBeginLoadProgram = 76,
    effSetProcessPrecision = 77,
    effGetNumMidiInputChannels = 78,
    effGetNumMidiOutputChannels = 79
};

/** Plug-in -> host callback opcodes, 2.x range 6..49 (continues AudioMasterOpcodes; 5 is unassigned). */
enum AudioMasterOpcodesX
{
    audioMasterWantMidi = 6, // deprecated
    audioMasterGetTime = 7,
    audioMasterProcessEvents = 8,
    audioMasterSetTime = 9,                      // deprecated
    audioMasterTempoAt = 10,                     // deprecated
    audioMasterGetNumAutomatableParameters = 11, // deprecated
    audioMasterGetParameterQuantization = 12,    // deprecated
    audioMasterIOChanged = 13,
    audioMasterNeedIdle = 14, // deprecated
    audioMasterSizeWindow = 15,
    audioMasterGetSampleRate = 16,
    audioMasterGetBlockSize = 17,
    audioMasterGetInputLatency = 18,
    audioMasterGetOutputLatency = 19,
    audioMasterGetPreviousPlug = 20,         // deprecated
    audioMasterGetNextPlug = 21,             // deprecated
    audioMasterWillReplaceOrAccumulate = 22, // deprecated
    audioMasterGetCurrentProcessLevel = 23,
    audioMasterGetAutomationState = 24,
    audioMasterOfflineStart = 25,
    audioMasterOfflineRead = 26,
    audioMasterOfflineWrite = 27,
    audioMasterOfflineGetCurrentPass = 28,
    audioMasterOfflineGetCurrentMetaPass = 29,
    audioMasterSetOutputSampleRate = 30,         // deprecated
    audioMasterGetOutputSpeakerArrangement = 31, // deprecated
    audioMasterGetVendorString = 32,
    audioMasterGetProductString = 33,
    audioMasterGetVendorVersion = 34,
    audioMasterVendorSpecific = 35,
    audioMasterSetIcon = 36, // deprecated
    audioMasterCanDo = 37,
    audioMasterGetLanguage = 38,
    audioMasterOpenWindow = 39,  // deprecated
    audioMasterCloseWindow = 40, // deprecated
    audioMasterGetDirectory = 41,
    audioMasterUpdateDisplay = 42,
    audioMasterBeginEdit = 43,
    audioMasterEndEdit = 44,
    audioMasterOpenFileSelector = 45,
    audioMasterCloseFileSelector = 46,
    audioMasterEditFile = 47,                  // deprecated
    audioMasterGetChunkFile = 48,              // deprecated
    audioMasterGetInputSpeakerArrangement = 49 // deprecated
};

//==============================================================================
/** Return values of audioMasterGetCurrentProcessLevel. */
enum VstProcessLevels
{
    kVstProcessLevelUnknown = 0,
    kVstProcessLevelUser = 1,
    kVstProcessLevelRealtime = 2,
    kVstProcessLevelPrefetch = 3,
    kVstProcessLevelOffline = 4
};

/** Return values of audioMasterGetAutomationState. */
enum VstAutomationStates
{
    kVstAutomationUnsupported = 0,
    kVstAutomationOff = 1,
    kVstAutomationRead = 2,
    kVstAutomationWrite = 3,
    kVstAutomationReadWrite = 4
};

/** `value` argument of effSetProcessPrecision. */
enum VstProcessPrecision
{
    kVstProcessPrecision32 = 0,
    kVstProcessPrecision64 = 1
};

//==============================================================================
/** Return values of effGetPlugCategory. */
enum VstPlugCategory
{
    kPlugCategUnknown = 0,
    kPlugCategEffect = 1,
    kPlugCategSynth = 2,
    kPlugCategAnalysis = 3,
    kPlugCategMastering = 4,
    kPlugCategSpacializer = 5,
    kPlugCategRoomFx = 6,
    kPlugSurroundFx = 7,
    kPlugCategRestoration = 8,
    kPlugCategOfflineProcess = 9,
    kPlugCategShell = 10,
    kPlugCategGenerator = 11,

    kPlugCategMaxCount = 12
};

//==============================================================================
// Pins and speakers (effGetInputProperties / effGetOutputProperties /
// effSetSpeakerArrangement / effGetSpeakerArrangement)

/** Description of one input or output channel. 128 bytes. */
struct VstPinProperties
{
    char label[kVstMaxLabelLen];
    VstInt32 flags;           // VstPinPropertiesFlags
    VstInt32 arrangementType; // VstSpeakerArrangementType
    char shortLabel[kVstMaxShortLabelLen];
    char future[48]; // reserved, zero
};

/** Bits of VstPinProperties::flags. */
enum VstPinPropertiesFlags
{
    kVstPinIsActive = 1 << 0,
    kVstPinIsStereo = 1 << 1,
    kVstPinUseSpeaker = 1 << 2
};

/** One speaker of a VstSpeakerArrangement. 112 bytes. */
struct VstSpeakerProperties
{
    float azimuth;   // radians, -pi .. pi
    float elevation; // radians, -pi/2 .. pi/2
    float radius;    // metres
    float reserved;  // zero
    char name[kVstMaxNameLen];
    VstInt32 type;   // VstSpeakerType
    char future[28]; // reserved, zero
};

/** Speaker layout of a bus. `speakers` is really a variable-length array of
    numChannels entries; the declared length of 8 is part of the binary layout.
    904 bytes.
*/
struct VstSpeakerArrangement
{
    VstInt32 type; // VstSpeakerArrangementType
    VstInt32 numChannels;
    VstSpeakerProperties speakers[8];
};

/** Values of VstSpeakerProperties::type. */
enum VstSpeakerType
{
    kSpeakerUndefined = 0x7fffffff,
    kSpeakerM = 0, // mono
    kSpeakerL = 1,
    kSpeakerR = 2,
    kSpeakerC = 3,
    kSpeakerLfe = 4,
    kSpeakerLs = 5,
    kSpeakerRs = 6,
    kSpeakerLc = 7,
    kSpeakerRc = 8,
    kSpeakerS = 9,
    kSpeakerCs = kSpeakerS,
    kSpeakerSl = 10,
    kSpeakerSr = 11,
    kSpeakerTm = 12,
    kSpeakerTfl = 13,
    kSpeakerTfc = 14,
    kSpeakerTfr = 15,
    kSpeakerTrl = 16,
    kSpeakerTrc = 17,
    kSpeakerTrr = 18,
    kSpeakerLfe2 = 19
};

/** Values of VstSpeakerArrangement::type and VstPinProperties::arrangementType. */
enum VstSpeakerArrangementType
{
    kSpeakerArrUserDefined = -2,
    kSpeakerArrEmpty = -1,
    kSpeakerArrMono = 0,
    kSpeakerArrStereo = 1,
    kSpeakerArrStereoSurround = 2,
    kSpeakerArrStereoCenter = 3,
    kSpeakerArrStereoSide = 4,
    kSpeakerArrStereoCLfe = 5,
    kSpeakerArr30Cine = 6,
    kSpeakerArr30Music = 7,
    kSpeakerArr31Cine = 8,
    kSpeakerArr31Music = 9,
    kSpeakerArr40Cine = 10,
    kSpeakerArr40Music = 11,
    kSpeakerArr41Cine = 12,
    kSpeakerArr41Music = 13,
    kSpeakerArr50 = 14,
    kSpeakerArr51 = 15,
    kSpeakerArr60Cine = 16,
    kSpeakerArr60Music = 17,
    kSpeakerArr61Cine = 18,
    kSpeakerArr61Music = 19,
    kSpeakerArr70Cine = 20,
    kSpeakerArr70Music = 21,
    kSpeakerArr71Cine = 22,
    kSpeakerArr71Music = 23,
    kSpeakerArr80Cine = 24,
    kSpeakerArr80Music = 25,
    kSpeakerArr81Cine = 26,
    kSpeakerArr81Music = 27,
    kSpeakerArr102 = 28,

    kNumSpeakerArr = 29
};

#if defined(_MSC_VER) || defined(__GNUC__) || defined(__clang__)
#pragma pack(pop)
#endif

//==============================================================================
// Layout pins. Pointer-sized members make some sizes depend on the target;
// both the 64-bit and the 32-bit values are checked.

#if defined(__cplusplus) && __cplusplus >= 201103L
static_assert(sizeof(VstInt16) == 2, "VstInt16 must be 16 bits");
static_assert(sizeof(VstInt32) == 4, "VstInt32 must be 32 bits");
static_assert(sizeof(VstInt64) == 8, "VstInt64 must be 64 bits");
static_assert(sizeof(VstIntPtr) == sizeof(void*), "VstIntPtr must be pointer-sized");
static_assert(kEffectMagic == 0x56737450, "AEffect magic must be 'VstP'");

static_assert(sizeof(AEffect) == (sizeof(void*) == 8 ? 192 : 144), "AEffect layout");
static_assert(sizeof(ERect) == 8, "ERect layout");
static_assert(sizeof(VstEvent) == 32, "VstEvent layout");
static_assert(sizeof(VstMidiEvent) == 32, "VstMidiEvent layout");
static_assert(sizeof(VstMidiSysexEvent) == (sizeof(void*) == 8 ? 48 : 32), "VstMidiSysexEvent layout");
static_assert(sizeof(VstEvents) == (sizeof(void*) == 8 ? 32 : 16), "VstEvents layout");
static_assert(sizeof(VstTimeInfo) == 88, "VstTimeInfo layout");
static_assert(sizeof(VstPinProperties) == 128, "VstPinProperties layout");
static_assert(sizeof(VstSpeakerProperties) == 112, "VstSpeakerProperties layout");
static_assert(sizeof(VstSpeakerArrangement) == 904, "VstSpeakerArrangement layout");
#endif

#endif // QUENMORA_VST2_AEFFECTX_H
