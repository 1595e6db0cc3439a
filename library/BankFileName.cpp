/*
 * Turns a user's bank name into a file name any system accepts. Control and forbidden characters
 * go first, then the leading and trailing junk. The name is then cut to the character and byte
 * limits, and a Windows device name gets a "_". fileInFolder() joins folder and name as plain
 * text, so nothing in the name is read as a path.
 */
#include "library/BankFileName.h"

#include "library/ControlCharacters.h"

namespace qm {

namespace {

constexpr const char* kForbiddenCharacters = "\"#@,;:<>*^|?\\/";

// Names Windows gives to devices, with any extension.
bool isDeviceName(const juce::String& name)
{
    static const juce::StringArray kDevices { "CON", "PRN", "AUX", "NUL" };
    const juce::String base = name.upToFirstOccurrenceOf(".", false, false).trimEnd();
    if (kDevices.contains(base, true))
        return true;
    // COM1 to COM9 and LPT1 to LPT9 only: "COM0" and "COM10" pass unchanged.
    return base.length() == 4 && (base.startsWithIgnoreCase("COM") || base.startsWithIgnoreCase("LPT"))
        && base[3] >= '1' && base[3] <= '9';
}

juce::String withoutLeadingAndTrailingJunk(juce::String name)
{
    name = name.trim();
    while (name.startsWithChar('~') || name.startsWithChar('.'))
        name = name.substring(1).trimStart();
    while (name.endsWithChar('.'))
        name = name.dropLastCharacters(1).trimEnd();
    return name;
}

// At most `maxBytes` of UTF-8, cut between characters.
juce::String limitedBytes(const juce::String& name, int maxBytes)
{
    if (static_cast<int>(name.getNumBytesAsUTF8()) <= maxBytes)
        return name;
    juce::String cut;
    int bytes = 0;
    for (auto p = name.getCharPointer(); !p.isEmpty(); ++p)
    {
        const int n = static_cast<int>(juce::CharPointer_UTF8::getBytesRequiredFor(*p));
        if (bytes + n > maxBytes)
            break;
        cut += *p;
        bytes += n;
    }
    return cut;
}

} // namespace

juce::String legalBankFileName(const juce::String& name)
{
    juce::String legal = withoutControlCharacters(name).removeCharacters(kForbiddenCharacters);
    legal = withoutLeadingAndTrailingJunk(legal);
    // Trimmed again after the cut, because a cut can leave a dot or blank at the new end: "ab. c"
    // cut to three characters gives "ab.", which becomes "ab".
    legal = withoutLeadingAndTrailingJunk(limitedBytes(legal.substring(0, kMaxBankNameCharacters), kMaxBankNameBytes));
    if (isDeviceName(legal))
    {
        const int dot = legal.indexOfChar('.');
        // The "_" goes before the first dot, so "NUL.txt" becomes "NUL_.txt" and "aux" becomes
        // "aux_".
        legal = dot < 0 ? legal + "_" : legal.substring(0, dot) + "_" + legal.substring(dot);
    }
    return legal;
}

juce::File fileInFolder(const juce::File& folder, const juce::String& legalName, const juce::String& extension)
{
    return juce::File(folder.getFullPathName() + juce::File::getSeparatorString() + legalName + extension);
}

} // namespace qm
