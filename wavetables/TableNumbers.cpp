/*
 * Keeps table 32, caps higher numbers at kLastTable and clamps lower ones to the model's range.
 */
#include "TableNumbers.h"

#include <algorithm>

namespace qm {

int clampTable(int model, int table)
{
    if (table == kUserTable)
        return table;
    if (table > kUserTable)
        return std::min(table, kLastTable);
    return std::clamp(table, 0, model == 0 ? 29 : 31);
}

} // namespace qm
