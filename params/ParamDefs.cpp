/*
 * Expands the row list into the definition table, and offers the defaults and a lookup from
 * identifier to row.
 */
#include "params/ParamDefs.h"

#include <cstring>

namespace qm {

// #id turns the row's identifier into its text. For example, the row model gets the id "model",
// the same token that names param::model.
#define QM_PARAM_DEF(id, name, min, max, def, kind, choices, unit)                                                     \
    { #id, name, min, max, def, ParamKind::kind, choices, unit },
const ParamDef paramDefs[kNumParams] = { QM_PARAM_ROWS(QM_PARAM_DEF) };
#undef QM_PARAM_DEF

std::array<float, kNumParams> defaultParamValues()
{
    std::array<float, kNumParams> values {};
    for (int i = 0; i < kNumParams; ++i)
        values[static_cast<size_t>(i)] = paramDefs[i].def;
    return values;
}

int paramIndex(const char* id)
{
    if (id == nullptr)
        return -1;
    // This is a linear scan in table order that returns the first exact match.
    for (int i = 0; i < kNumParams; ++i)
        if (std::strcmp(paramDefs[i].id, id) == 0)
            return i;
    return -1;
}

} // namespace qm
