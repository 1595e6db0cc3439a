# JUCE targets. Our JUCE code (plugin/, library/, ui/) is compiled once, into
# the plug-in's shared-code library `Quenmora`; the plug-in formats, the
# standalone app, the command-line tool, the tests, the benchmarks and the
# fuzzers all link it. JUCE's own modules are compiled apart from it, once for
# the instrument (`quenmora_juce`) and, where tests are built, once more with
# plug-in hosting (`quenmora_juce_hosting`) for the few programs that load
# plug-in binaries.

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
    JUCE_ALSA=1
    JUCE_VST3_CAN_REPLACE_VST2=0)

set(QUENMORA_JUCE_MODULES
    juce::juce_audio_utils
    juce::juce_audio_processors
    juce::juce_audio_formats
    juce::juce_audio_devices
    juce::juce_audio_basics
    juce::juce_gui_extra
    juce::juce_gui_basics
    juce::juce_graphics
    juce::juce_data_structures
    juce::juce_events
    juce::juce_core)

# --- Compiling against JUCE's headers, without its sources -----------------
# JUCE's module targets add their sources to whatever links them; this target
# carries only their include folders and definitions.
add_library(quenmora_juce_headers INTERFACE)
foreach(module IN LISTS QUENMORA_JUCE_MODULES)
    target_include_directories(quenmora_juce_headers INTERFACE
        $<TARGET_PROPERTY:${module},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(quenmora_juce_headers INTERFACE
        $<TARGET_PROPERTY:${module},INTERFACE_COMPILE_DEFINITIONS>)
endforeach()
target_compile_definitions(quenmora_juce_headers INTERFACE ${QUENMORA_JUCE_DEFINITIONS})
target_link_libraries(quenmora_juce_headers INTERFACE juce::juce_recommended_config_flags)

# --- The plug-in ------------------------------------------------------------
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

file(GLOB_RECURSE QUENMORA_SHARED_SOURCES CONFIGURE_DEPENDS plugin/*.cpp library/*.cpp ui/*.cpp)
target_sources(Quenmora PRIVATE ${QUENMORA_SHARED_SOURCES})
target_compile_options(Quenmora PRIVATE ${QUENMORA_WARNING_FLAGS})
target_include_directories(Quenmora PUBLIC "${CMAKE_SOURCE_DIR}")
target_link_libraries(Quenmora
    PUBLIC quenmora_dsp quenmora_juce_headers ${QUENMORA_SYSTEM_LIBRARIES}
    PRIVATE juce::juce_recommended_warning_flags)

# JUCE's modules as the plug-in has always compiled them: with the plug-in's
# own definitions (its name for the JACK client and accessibility, the
# standalone build), and no plug-in hosting.
set(QUENMORA_PLUGIN_DEFINITIONS
    $<FILTER:$<TARGET_PROPERTY:Quenmora,COMPILE_DEFINITIONS>,INCLUDE,^(JucePlugin_|JUCE_SHARED_CODE|JUCE_STANDALONE_APPLICATION)>)
function(quenmora_add_juce_modules target)
    add_library(${target} STATIC)
    target_link_libraries(${target}
        PRIVATE ${QUENMORA_JUCE_MODULES} juce::juce_recommended_warning_flags
        PUBLIC quenmora_juce_headers ${QUENMORA_SYSTEM_LIBRARIES})
    target_compile_definitions(${target} PRIVATE ${QUENMORA_PLUGIN_DEFINITIONS} ${ARGN})
    target_compile_definitions(${target} INTERFACE ${ARGN})
endfunction()
quenmora_add_juce_modules(quenmora_juce)

# Every format links the shared code, and JUCE's modules beside it.
foreach(format VST3 VST LV2 Standalone)
    target_link_libraries(Quenmora_${format} PRIVATE quenmora_juce)
endforeach()

# Programs of our own (the command-line tool, tests, benchmarks, fuzzers):
# the shared code with JUCE's modules.
add_library(quenmora_shared INTERFACE)
target_link_libraries(quenmora_shared INTERFACE Quenmora quenmora_juce)

# The few programs that load plug-in binaries (the host tests, the host
# benchmark, tools/hosting) take JUCE's modules compiled with hosting instead.
quenmora_add_juce_modules(quenmora_juce_hosting
    JUCE_PLUGINHOST_VST3=1 JUCE_PLUGINHOST_VST=1 JUCE_PLUGINHOST_LV2=1 JUCE_PLUGINHOST_LADSPA=0)
target_link_libraries(quenmora_juce_hosting PRIVATE juce_vst2_sdk)
set_target_properties(quenmora_juce_hosting PROPERTIES EXCLUDE_FROM_ALL TRUE)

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

if(QUENMORA_FUZZ)
    return() # the fuzzing tree builds only the fuzz programs
endif()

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
