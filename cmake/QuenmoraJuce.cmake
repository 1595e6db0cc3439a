# JUCE targets: the plug-in in all its formats, and one static library of the
# same processor code for the command-line tool and the tests.

find_package(JUCE CONFIG REQUIRED)
# Debian's JUCE uses the system's image and compression libraries.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(ZLIB REQUIRED)
set(QUENMORA_SYSTEM_LIBRARIES PNG::PNG JPEG::JPEG ZLIB::ZLIB)
juce_set_vst2_sdk_path("${CMAKE_SOURCE_DIR}/platform/vst2")

# Settings shared by every JUCE build of ours. FLAC and Ogg are unbundled in
# Debian's JUCE and we only read WAV and AIFF; no web browser, no curl.
set(QUENMORA_JUCE_DEFINITIONS
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_MP3AUDIOFORMAT=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_JACK=1
    JUCE_ALSA=1)

set(QUENMORA_JUCE_MODULES
    juce::juce_audio_utils
    juce::juce_audio_processors
    juce::juce_audio_formats
    juce::juce_audio_devices
    juce::juce_gui_basics
    juce::juce_data_structures)

file(GLOB_RECURSE QUENMORA_APP_SOURCES CONFIGURE_DEPENDS plugin/*.cpp library/*.cpp ui/*.cpp)
# Our warnings for our sources only; JUCE's modules keep JUCE's own flags.
set_source_files_properties(${QUENMORA_APP_SOURCES} PROPERTIES COMPILE_OPTIONS "${QUENMORA_WARNING_FLAGS}")

# The fuzzing build needs only the processor library below.
if(NOT QUENMORA_FUZZ)
# --- The plug-in -----------------------------------------------------------
juce_add_plugin(Quenmora
    PRODUCT_NAME "Quenmora"
    COMPANY_NAME "Tallowin"
    COMPANY_WEBSITE "https://tallowin.example/quenmora"
    COMPANY_EMAIL "mailto:support@tallowin.example"
    DESCRIPTION "Wavetable synthesizer with 8- and 12-bit character"
    VERSION ${PROJECT_VERSION}
    PLUGIN_MANUFACTURER_CODE Tlwn
    PLUGIN_CODE Qnmr
    FORMATS VST3 VST LV2 Standalone
    IS_SYNTH TRUE
    NEEDS_MIDI_INPUT TRUE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS TRUE
    VST3_CATEGORIES Instrument Synth
    VST2_CATEGORY kPlugCategSynth
    LV2URI "urn:tallowin:quenmora"
    COPY_PLUGIN_AFTER_BUILD FALSE)

target_sources(Quenmora PRIVATE ${QUENMORA_APP_SOURCES})
# The VST3 build is a plug-in of its own, not a replacement of the VST2 one.
target_compile_definitions(Quenmora PUBLIC ${QUENMORA_JUCE_DEFINITIONS} JUCE_VST3_CAN_REPLACE_VST2=0)
target_link_libraries(Quenmora
    PRIVATE quenmora_dsp ${QUENMORA_JUCE_MODULES}
    PUBLIC ${QUENMORA_SYSTEM_LIBRARIES} juce::juce_recommended_config_flags juce::juce_recommended_warning_flags)

# Debian's JUCE falls back to the product name as LV2 URI unless the wrapper
# sees the URI as a definition of its own.
target_compile_definitions(Quenmora_LV2 PRIVATE "JucePlugin_LV2URI=\"urn:tallowin:quenmora\"")

# Release version and plain scale-point values in the LV2 description (see
# the script); runs after JUCE's helper has written the description.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(TARGET Quenmora_LV2 POST_BUILD
    COMMAND Python3::Interpreter "${CMAKE_SOURCE_DIR}/cmake/lv2_description.py"
            "$<TARGET_FILE_DIR:Quenmora_LV2>/dsp.ttl" "${PROJECT_VERSION}"
    VERBATIM)

# Stable paths for the deliverables: build/plugins and build/bin.
add_custom_target(quenmora_stage ALL
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${QUENMORA_PLUGIN_DIR}" "${QUENMORA_BIN_DIR}"
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${QUENMORA_PLUGIN_DIR}/Quenmora.vst3" "${QUENMORA_PLUGIN_DIR}/Quenmora.lv2"
    COMMAND "${CMAKE_COMMAND}" -E copy_directory
            "$<GENEX_EVAL:$<TARGET_PROPERTY:Quenmora_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>" "${QUENMORA_PLUGIN_DIR}/Quenmora.vst3"
    COMMAND "${CMAKE_COMMAND}" -E copy_directory
            "$<GENEX_EVAL:$<TARGET_PROPERTY:Quenmora_LV2,JUCE_PLUGIN_ARTEFACT_FILE>>" "${QUENMORA_PLUGIN_DIR}/Quenmora.lv2"
    COMMAND "${CMAKE_COMMAND}" -E copy "$<TARGET_FILE:Quenmora_VST>" "${QUENMORA_PLUGIN_DIR}/Quenmora.so"
    COMMAND "${CMAKE_COMMAND}" -E copy "$<TARGET_FILE:Quenmora_Standalone>" "${QUENMORA_BIN_DIR}/Quenmora"
    VERBATIM)
add_dependencies(quenmora_stage Quenmora_VST3 Quenmora_VST Quenmora_LV2 Quenmora_Standalone)

endif()

# --- The same processor as a library, for the command-line tool and tests ---
# The JUCE modules are compiled once more here, without the plug-in wrapper
# settings, and with plug-in hosting so the tests can load our own binaries.
add_library(quenmora_app STATIC ${QUENMORA_APP_SOURCES})
target_compile_definitions(quenmora_app PUBLIC
    ${QUENMORA_JUCE_DEFINITIONS}
    JUCE_STANDALONE_APPLICATION=1
    JUCE_PLUGINHOST_VST3=1
    JUCE_PLUGINHOST_VST=1
    JUCE_PLUGINHOST_LV2=1
    JUCE_PLUGINHOST_LADSPA=0)
target_link_libraries(quenmora_app
    PRIVATE ${QUENMORA_JUCE_MODULES} juce_vst2_sdk juce::juce_recommended_warning_flags
    PUBLIC quenmora_dsp ${QUENMORA_SYSTEM_LIBRARIES} juce::juce_recommended_config_flags)
target_include_directories(quenmora_app INTERFACE
    $<TARGET_PROPERTY:quenmora_app,INCLUDE_DIRECTORIES>)
target_compile_definitions(quenmora_app INTERFACE
    $<TARGET_PROPERTY:quenmora_app,COMPILE_DEFINITIONS>)
