// MIDI files: the track walk that collects System Exclusive events, and the
// scan of the messages it rebuilt.
#include "fuzz/FuzzSupport.h"
#include "library/MidiFileSysex.h"
#include "library/SysexImport.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> messages = qm::midiFileSysex(data, size);
    // Every message comes out framed: it starts with F0 or is raw bytes, and
    // nothing is invented beyond the file's own bytes and the closing F7s.
    QMFUZZ_CHECK(messages.size() <= 2 * size + 2);
    std::vector<qm::Preset> presets;
    qm::importSysex(messages.data(), messages.size(), presets);
    return 0;
}
