/*
 * Keeps a stored library position pointing at the same sound after a preset or a bank is removed,
 * moving indices behind the removed item down by one.
 */
#include "library/LibraryPosition.h"

namespace qm {

LibraryPosition positionAfterPresetRemoved(LibraryPosition position, LibraryPosition removed)
{
    if (position.bank == removed.bank && position.index > removed.index)
        --position.index;
    return position;
}

LibraryPosition positionAfterBankRemoved(LibraryPosition position, int removedBank)
{
    // A negative bank index removes nothing.
    if (removedBank < 0)
        return position;
    if (position.bank == removedBank)
        return {};
    if (position.bank > removedBank)
        --position.bank;
    return position;
}

} // namespace qm
