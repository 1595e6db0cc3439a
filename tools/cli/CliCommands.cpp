/*
 * Builds the tool's help text and dispatches a command name to its handler.
 */
#include "CliCommands.h"

#include "tools/cli/ScreenshotCommand.h"
#include "tools/cli/WavetableCommand.h"

namespace qm::cli {

std::string helpText()
{
    // The help is one literal joined with two std::string pieces: the wavetable and screenshot
    // commands supply their own help constants, spliced in as entries of the command list with the
    // same two-space indent. Any other command's help is edited in the literal. The exit codes
    // named at the end match kExitOk, kExitUsage and kExitFailure in CliCommands.h.
    return "quenmora - command-line tool of the Quenmora synthesizer\n"
           "\n"
           "Usage: quenmora COMMAND [OPTIONS]\n"
           "\n"
           "Commands:\n"
           "  params\n"
           "      List the 119 parameters, one tab-separated line each: slot, id, name,\n"
           "      kind (int/float/switch/choice), min, max, default, and the choice texts\n"
           "      joined by '|' or the unit.\n"
           "\n"
           "  render --out FILE.wav [--rate HZ] [--block N] [--seconds S] [--tempo BPM]\n"
           "         [--note KEY:VEL:START_S:LENGTH_S]... [--midi FILE.mid] [--channel N] [--mpe]\n"
           "         [--preset BANK:PRESET | --preset-file FILE] [--transient REF]\n"
           "         [--set ID=VALUE]... [--scale FILE.scl [--keymap FILE.kbm]]\n"
           "         [--cc-map CC:PARAMID]...\n"
           "      Render through the plug-in's processor exactly as a host would and write\n"
           "      a 24-bit stereo WAV. Defaults: --rate 44100 --block 512 --seconds 2\n"
           "      --tempo 120. --note plays KEY (0..127) at velocity VEL (1..127) from\n"
           "      START_S for LENGTH_S seconds; --midi adds the notes and controllers of a\n"
           "      MIDI file; --channel N (1..16) plays only what arrives on channel N, as\n"
           "      the instrument's MIDI channel setting does; --mpe takes the MIDI as an\n"
           "      MPE lower zone (master channel 1, notes with their own expression on\n"
           "      channels 2..16); --preset loads preset\n"
           "      PRESET of bank BANK (see presets), --preset-file the first preset of a\n"
           "      .qmbank or .qmpreset file: every\n"
           "      parameter and the user wavetable; --transient then loads a transient\n"
           "      sample as the editor's LOAD button does; --set sets a parameter to a\n"
           "      plain value (choice index, 0/1 for switches); --cc-map lets controller CC\n"
           "      (0..119) move parameter PARAMID as a learned controller does, so a MIDI\n"
           "      file's controllers move it (the player's learned defaults are not used).\n"
           "      Without --preset the render starts from the initial sound. --scale plays\n"
           "      a Scala scale (key 60 its unison) and --keymap a Scala keyboard map with\n"
           "      it (or with twelve equal steps); a broken file is refused. Errors leave\n"
           "      no file behind.\n"
           "\n"
           "  banks\n"
           "      List the banks of the sound library, one tab-separated line each: bank\n"
           "      index, factory or user, preset count, name. User banks are the .qmbank\n"
           "      files in the documents folder / Quenmora / Banks of the current user.\n"
           "\n"
           "  presets [--bank N]\n"
           "      List the presets of all banks or of bank N, one tab-separated line each:\n"
           "      bank index, preset index, category, name.\n"
           "\n"
           "  bank-text N\n"
           "      Print bank N in the bank text format, exactly as a bank file holds it\n"
           "      (with \\n line ends).\n"
           "\n"
           "  qa [--bank N] [--sample K] [--jobs J] [--detail]\n"
           "      Render every factory preset (or those of bank N; with --sample only K\n"
           "      per bank, evenly spread) through the processor: C2, C4 and C6 at velocity\n"
           "      100, each held 2 s and released for 1.5 s, then the chord C3 G3 C4 E4 at\n"
           "      velocity 100 in the preset's voice mode, held 2 s and released for 4.25 s.\n"
           "      One tab-separated line per preset: bank, index, category, name, peak,\n"
           "      RMS of the loudest 400 ms in dBFS, spectral centroid (Hz), attack (ms)\n"
           "      and time to silence (s) of C4; the chord's peak, its loudness while held\n"
           "      (K-weighted and gated as ITU-R BS.1770 meters it, LUFS), the time its\n"
           "      tail stays above -80 dBFS (s) and its peak from 4 s after the release\n"
           "      on (dBFS); and the verdict. A preset fails when it is silent, peaks\n"
           "      above 0.99, its chord peaks above -1 dBFS, its chord's tail is at -80\n"
           "      dBFS or above 4 s after the release, its chord is more than 6 LU from\n"
           "      the median of the presets checked, it contradicts its category or nearly\n"
           "      duplicates another preset of its bank; the check fails as a whole when\n"
           "      fewer than 95 % of the chords lie within 4 LU of the median. Exit code\n"
           "      1 when any of that fails. --jobs\n"
           "      renders on J threads; --detail adds each note's\n"
           "      key:peak:rms:centroid:attack:silence:hold-end-dB.\n"
           "  transient REF [--folder DIR]\n"
           "      Load a transient sample (a WAV or AIFF file, or DISK.wtb#ENTRY) as a\n"
           "      sound would, DIR being an extra search folder, and print its fields one\n"
           "      per line: name=, ref=, rate=, root=, loop=START,END,ON, samples=,\n"
           "      levels= and crc32= (of level 0 as 16-bit little-endian samples). On\n"
           "      failure the loader's message and exit code 1.\n"
           "\n"
           "  wtb FILE.wtb\n"
           "      List the sample entries of a WTB disk image: name, two spaces, description.\n"
           "\n"
           "  import FILE [--into N]\n"
           "      Import presets from a bank or preset file (.qmbank, .qmpreset), a System\n"
           "      Exclusive dump (.syx, also inside a .mid file) or a VST program or bank\n"
           "      (.fxp, .fxb). Without --into the presets go to stdout as one bank in the\n"
           "      bank text format, named after the file; with --into they are appended to\n"
           "      user bank N, which is saved. The import's message goes to stderr. Exit\n"
           "      code 0 when presets were imported, 1 when none were (or the bank could not\n"
           "      be written), 2 when N is not a user bank.\n"
           "\n"
           "  state-roundtrip [--preset BANK:PRESET] [--set ID=VALUE]...\n"
           "      Save the host state of a processor with that sound and restore it into a\n"
           "      new one; report whether parameters, user wavetable, names, bank and index\n"
           "      and transient came back. Exit code 0 when they all did.\n"
           "\n"
           "  "
        + std::string(qm::kWavetableHelp)
        + "\n"
          "  "
        + std::string(kScreenshotHelp)
        + "\n"
          "  --help\n"
          "      Show this text.\n"
          "\n"
          "Exit codes: 0 success, 2 bad arguments or unreadable input, 1 write failure.\n";
}

// Compares the name against each command in turn, exactly and case-sensitively. The first match
// runs with the same args and streams, and its exit code is returned unchanged.
int runCommand(const std::string& command, const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (command == "params")
        return runParams(args, out, err);
    if (command == "render")
        return runRender(args, out, err);
    // screenshot is dispatched here, while its help text comes from kScreenshotHelp rather than
    // the literal above.
    if (command == "screenshot")
        return runScreenshot(args, out, err);
    if (command == "banks")
        return runBanks(args, out, err);
    if (command == "presets")
        return runPresets(args, out, err);
    if (command == "bank-text")
        return runBankText(args, out, err);
    if (command == "qa")
        return runQa(args, out, err);
    if (command == "transient")
        return runTransientCommand(args, out, err);
    if (command == "wtb")
        return runWtb(args, out, err);
    if (command == "import")
        return runImport(args, out, err);
    if (command == "state-roundtrip")
        return runStateRoundtrip(args, out, err);
    // The wavetable handler lives in namespace qm, not qm::cli, which is why it is qualified.
    if (command == "wavetable")
        return qm::runWavetableCommand(args, out, err);
    // An unknown name gets a one-line message on err and the usage exit code 2; nothing is written
    // to out.
    err << "quenmora: unknown command '" << command << "' (see quenmora --help)\n";
    return kExitUsage;
}

} // namespace qm::cli
