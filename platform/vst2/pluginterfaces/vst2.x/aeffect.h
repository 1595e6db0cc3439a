/*
    Quenmora: minimal declaration of the VST 2.4 plug-in binary interface,
    core part (plug-in instance record, dispatcher opcodes, host callback
    opcodes, plug-in flags).

    Written from the publicly documented binary layout. It declares what
    JUCE's VST2 plug-in wrapper and VST2 hosting code refer to, plus the
    unused/deprecated members that keep enumerator numbering identical to
    the binary interface real hosts expect.

    JUCE includes this header (and aeffectx.h) inside `namespace Vst2 { ... }`,
    after juce_core has been included. Because of that, <cstdint> must already
    have been included at global scope when this header is included inside a
    namespace; the #include below is then a no-op.

    Layout: all structures use 8-byte maximum packing, which on every
    supported ABI (x86, x86-64, arm64; Linux, Windows, macOS) gives the
    natural layout. Pointer-sized members change size between 32-bit and
    64-bit builds; the sizes of both variants are pinned by static_asserts
    at the end of aeffectx.h.
*/

#ifndef QUENMORA_VST2_AEFFECT_H
#define QUENMORA_VST2_AEFFECT_H

#include <cstdint>

//==============================================================================
// Calling convention and helper macros

#if defined(_WIN32) && !defined(_WIN64)
#define VSTCALLBACK __cdecl
#else
// Elsewhere the platform's default C calling convention is the one hosts
// use (x86-64 and arm64 have only one), so no annotation is needed.
#define VSTCALLBACK
#endif

/** Builds a big-endian four character code, e.g. CCONST ('V','s','t','P').
    Uses plain int (32 bits on all supported targets) rather than VstInt32 so
    that the macro also works outside the namespace the header was included in.
*/
#define CCONST(a, b, c, d) ((int(a) << 24) | (int(b) << 16) | (int(c) << 8) | (int(d) << 0))

/** Value of AEffect::magic: 'VstP' == 0x56737450. */
#define kEffectMagic CCONST('V', 's', 't', 'P')

/** Interface version reported by plug-in (effGetVstVersion) and host (audioMasterVersion). */
#define kVstVersion 2400

//==============================================================================
// Integer types

typedef std::int16_t VstInt16;
typedef std::int32_t VstInt32;
typedef std::int64_t VstInt64;
typedef std::intptr_t VstIntPtr; // same size as a pointer (4 or 8 bytes)

#if defined(_MSC_VER) || defined(__GNUC__) || defined(__clang__)
#pragma pack(push, 8)
#endif

//==============================================================================
struct AEffect;

/** Host callback, handed to the plug-in entry point VSTPluginMain(). */
typedef VstIntPtr(VSTCALLBACK* audioMasterCallback)(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                                    void* ptr, float opt);

typedef VstIntPtr(VSTCALLBACK* AEffectDispatcherProc)(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                                      void* ptr, float opt);
typedef void(VSTCALLBACK* AEffectProcessProc)(AEffect* effect, float** inputs, float** outputs, VstInt32 sampleFrames);
typedef void(VSTCALLBACK* AEffectProcessDoubleProc)(AEffect* effect, double** inputs, double** outputs,
                                                    VstInt32 sampleFrames);
typedef void(VSTCALLBACK* AEffectSetParameterProc)(AEffect* effect, VstInt32 index, float parameter);
typedef float(VSTCALLBACK* AEffectGetParameterProc)(AEffect* effect, VstInt32 index);

//==============================================================================
/** Plug-in instance record returned by VSTPluginMain(). Field order, types and
    the trailing reserved block are fixed by the binary interface:
    192 bytes on 64-bit targets, 144 bytes on 32-bit targets.
*/
struct AEffect
{
    VstInt32 magic;                   // kEffectMagic
    AEffectDispatcherProc dispatcher; // host -> plug-in opcodes (eff*)
    AEffectProcessProc process;       // deprecated accumulating process call
    AEffectSetParameterProc setParameter;
    AEffectGetParameterProc getParameter;

    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 numInputs;
    VstInt32 numOutputs;
    VstInt32 flags; // VstAEffectFlags bits

    VstIntPtr resvd1; // reserved for the host, must be 0
    VstIntPtr resvd2; // reserved for the host, must be 0

    VstInt32 initialDelay;  // latency in samples
    VstInt32 realQualities; // deprecated
    VstInt32 offQualities;  // deprecated
    float ioRatio;          // deprecated

    void* object; // plug-in side instance pointer
    void* user;   // free for host use

    VstInt32 uniqueID; // plug-in identifier (four character code)
    VstInt32 version;  // plug-in version

    AEffectProcessProc processReplacing;
    AEffectProcessDoubleProc processDoubleReplacing;

    char future[56]; // reserved, zero
};

//==============================================================================
/** Bits of AEffect::flags. */
enum VstAEffectFlags
{
    effFlagsHasEditor = 1 << 0,
    effFlagsHasClip = 1 << 1, // deprecated
    effFlagsHasVu = 1 << 2,   // deprecated
    effFlagsCanMono = 1 << 3, // deprecated
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5,
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9,
    effFlagsExtIsAsync = 1 << 10,   // deprecated
    effFlagsExtHasBuffer = 1 << 11, // deprecated
    effFlagsCanDoubleReplacing = 1 << 12
};

//==============================================================================
/** Host -> plug-in opcodes, core range 0..24 (continued in aeffectx.h). */
enum AEffectOpcodes
{
    effOpen = 0,
    effClose = 1,
    effSetProgram = 2,
    effGetProgram = 3,
    effSetProgramName = 4,
    effGetProgramName = 5,
    effGetParamLabel = 6,
    effGetParamDisplay = 7,
    effGetParamName = 8,
    effGetVu = 9, // deprecated
    effSetSampleRate = 10,
    effSetBlockSize = 11,
    effMainsChanged = 12,
    effEditGetRect = 13,
    effEditOpen = 14,
    effEditClose = 15,
    effEditDraw = 16,  // deprecated
    effEditMouse = 17, // deprecated
    effEditKey = 18,   // deprecated
    effEditIdle = 19,
    effEditTop = 20,   // deprecated
    effEditSleep = 21, // deprecated
    effIdentify = 22,  // deprecated
    effGetChunk = 23,
    effSetChunk = 24,

    effNumOpcodes = 25
};

//==============================================================================
/** Plug-in -> host callback opcodes, core range 0..4 (continued in aeffectx.h). */
enum AudioMasterOpcodes
{
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterCurrentId = 2,
    audioMasterIdle = 3,
    audioMasterPinConnected = 4 // deprecated
};

//==============================================================================
/** Maximum string lengths (including the terminating zero) for the core opcodes. */
enum VstStringConstants
{
    kVstMaxProgNameLen = 24,
    kVstMaxParamStrLen = 8,
    kVstMaxVendorStrLen = 64,
    kVstMaxProductStrLen = 64,
    kVstMaxEffectNameLen = 32
};

//==============================================================================
/** Editor rectangle returned through effEditGetRect. */
struct ERect
{
    VstInt16 top;
    VstInt16 left;
    VstInt16 bottom;
    VstInt16 right;
};

#if defined(_MSC_VER) || defined(__GNUC__) || defined(__clang__)
#pragma pack(pop)
#endif

#endif // QUENMORA_VST2_AEFFECT_H
