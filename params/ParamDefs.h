// The fixed parameter table: row number = slot number everywhere (engine slots,
// preset values, editor bindings). Plain C++ so the engine can read the defaults.
#pragma once

#include "params/ParamRows.h"

#include <array>
#include <cstdint>

namespace qm {

enum class ParamKind : int
{
    integer = 0,
    continuous = 1,
    toggle = 2,
    choice = 3
};

struct ParamDef
{
    const char* id;   // host parameter ID and preset key
    const char* name; // display name
    float min;
    float max;
    float def; // plain (not normalised) default
    ParamKind kind;
    const char* choices; // choice texts separated by '|', empty for other kinds
    const char* label;   // unit label of continuous rows, may be empty
};

// Slot numbers by identifier, in table order.
namespace param {
#define QM_PARAM_SLOT(id, name, min, max, def, kind, choices, unit) id,
enum Slot : int
{
    QM_PARAM_ROWS(QM_PARAM_SLOT) count
};
#undef QM_PARAM_SLOT
} // namespace param

constexpr int kNumParams = param::count;

extern const ParamDef paramDefs[kNumParams];

// Every slot at its row's default, in plain units.
std::array<float, kNumParams> defaultParamValues();

// Row of an identifier (exact, case-sensitive), or -1 when there is none.
int paramIndex(const char* id);

} // namespace qm
