// The fixed parameter table: row number = slot number everywhere (engine slots,
// preset values, editor bindings). Plain C++ so the engine can read the defaults.
#pragma once

#include <array>
#include <cstdint>

namespace qm {

enum class ParamKind : int { integer = 0, continuous = 1, toggle = 2, choice = 3 };

struct ParamDef
{
    const char* id;       // host parameter ID and preset key
    const char* name;     // display name
    float min;
    float max;
    float def;            // plain (not normalised) default
    int kind;             // ParamKind as integer: 0 int, 1 float, 2 switch, 3 choice
    const char* choices;  // choice texts separated by '|', empty for other kinds
    const char* label;    // unit label of continuous rows, may be empty
};

constexpr int kNumParams = 119;

extern const ParamDef paramDefs[kNumParams];

// Every slot at its row's default, in plain units.
std::array<float, kNumParams> defaultParamValues();

// Row of an identifier (exact, case-sensitive), or -1 when there is none.
int paramIndex(const char* id);

// Slot numbers by identifier, in table order.
namespace param {
enum Slot : int {
    model = 0,
    bits,
    vintage,
    wt,
    upper,
    wavosc,
    wavsub,
    submode,
    detune,
    oscmix,
    semi1,
    semi2,
    semi3,
    semi4,
    semi5,
    semi6,
    semi7,
    semi8,
    keymode,
    semikey,
    lfodel,
    lfoshp,
    lforate,
    lfosync,
    e1a,
    e1d,
    e1s,
    e1r,
    e2a,
    e2d,
    e2s,
    e2r,
    e3a,
    e3d,
    e3amt,
    e3osc,
    e3sub,
    cutoff,
    emph,
    e1vcf,
    e2vca,
    e1wav,
    slope,
    drive,
    anafilt,
    keyvcf,
    keyvca,
    keywav,
    velvcf,
    velvca,
    velwav,
    modosc,
    modsub,
    modwav,
    modvcf,
    modvca,
    lfoosc,
    lfosub,
    lfowav,
    lfovcf,
    lfovca,
    whlwav,
    whlvcf,
    atwav,
    atvcf,
    atvca,
    atmod,
    pbmode,
    pbrange,
    pbvcf,
    pbwav,
    arpon,
    arpmode,
    arprate,
    arpsync,
    arpdiv,
    arprange,
    volume,
    tune,
    transp,
    poly,
    univ,
    unidet,
    spread,
    glide,
    glmode,
    drift,
    aoon,
    aowave,
    aopw,
    aopwm,
    aopwms,
    aosub,
    aosubo,
    aonoise,
    aooct,
    aofine,
    aolevel,
    aohpf,
    chon,
    chmode,
    chrate,
    chdepth,
    chmix,
    dlon,
    dltime,
    dlsync,
    dldiv,
    dlfeed,
    dlping,
    dltone,
    dlmix,
    rvon,
    rvsize,
    rvdamp,
    rvpre,
    rvwidth,
    rvmix,
    legacy,
    count
};
static_assert(count == kNumParams, "slot list and table differ");
} // namespace param

} // namespace qm
