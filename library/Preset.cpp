/*
 * Builds the default user wave once, on the first call, and shares it.
 */
#include "library/Preset.h"

namespace qm {

const qm::UserWave& defaultUserWave()
{
    static const qm::UserWave bytes = [] {
        qm::UserWave b {};
        qm::fillDefaultUserTable(b.data());
        return b;
    }();
    return bytes;
}

} // namespace qm
