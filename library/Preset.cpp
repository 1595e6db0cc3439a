#include "library/Preset.h"

const UserWaveBytes& defaultUserWave()
{
    static const UserWaveBytes bytes = [] {
        UserWaveBytes b {};
        qm::fillDefaultUserTable(b.data());
        return b;
    }();
    return bytes;
}
