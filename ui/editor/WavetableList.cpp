/*
 * Builds the 65 texts of the wavetable box, one per table number from 0 to kLastTable, so an
 * item's index is its table number. Numbers below the user table are padded to two digits.
 */
#include "ui/editor/WavetableList.h"

#include "wavetables/TableNumbers.h"

namespace qm::ui {

namespace {
const char* const kSeparator = "  ";
const char* const kMissingPrefix = "(not in 2.0) ";
} // namespace

juce::String wavetableItemText(int model, int table)
{
    if (table == qm::kUserTable)
        return qm::kUserTableName;
    if (table > qm::kUserTable)
        return juce::String(table) + kSeparator + qm::tableName(model, table);
    const int count = qm::tableCount(model);
    const juce::String number = juce::String(table).paddedLeft('0', 2);
    if (table < count)
        return number + kSeparator + qm::tableName(model, table);
    // A table at or past the model's count is marked and named after the model's last table, count
    // - 1.
    return number + kSeparator + kMissingPrefix + qm::tableName(model, count - 1);
}

juce::StringArray wavetableItems(int model)
{
    juce::StringArray items;
    for (int t = 0; t <= qm::kLastTable; ++t)
        items.add(wavetableItemText(model, t));
    return items;
}

} // namespace qm::ui
