#include "library/TextFileWriter.h"

namespace {

// Beside the target, with an extension no scan of the library picks up, so a
// temporary left behind by a crash is never read as a bank.
juce::File temporaryBeside(const juce::File& target)
{
    const auto suffix = juce::String::toHexString(juce::Random::getSystemRandom().nextInt());
    return target.getSiblingFile("." + target.getFileName() + "." + suffix + ".tmp");
}

} // namespace

bool replaceFileWithText(const juce::File& target, const juce::String& text)
{
    if (target == juce::File() || !target.getParentDirectory().createDirectory().wasOk())
        return false;

    const juce::TemporaryFile temporary(target, temporaryBeside(target));
    {
        juce::FileOutputStream stream(temporary.getFile());
        if (!stream.openedOk() || !stream.setPosition(0) || stream.truncate().failed())
            return false;
        const std::string bytes = text.replace("\n", "\r\n").toStdString();
        if (!stream.write(bytes.data(), bytes.size()))
            return false;
        stream.flush();
        if (stream.getStatus().failed())
            return false;
    }
    // Up to five attempts, 100 ms apart; the temporary is removed either way.
    return temporary.overwriteTargetFileWithTemporary();
}
