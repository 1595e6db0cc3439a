# Sourced by demo.sh (per-user install) and package.sh (the Debian package):
# install_desktop_entry SHARE_FOLDER EXEC CLI writes the standalone app's menu
# entry and its icon, drawn from the emblem by the command-line tool CLI,
# below SHARE_FOLDER (applications/, icons/).
install_desktop_entry()
{
    local share="$1" exec="$2" cli="$3"
    mkdir -p "$share/applications" "$share/icons/hicolor/256x256/apps"
    "$cli" screenshot --component emblem --zoom 1.6 \
        --out "$share/icons/hicolor/256x256/apps/quenmora.png" > /dev/null
    cat > "$share/applications/quenmora.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Quenmora
GenericName=Wavetable Synthesizer
Comment=Play the Quenmora wavetable synthesizer on its own
Exec=$exec
Icon=quenmora
Terminal=false
Categories=AudioVideo;Audio;Midi;
Keywords=synthesizer;wavetable;instrument;MIDI;
ENTRY
}
