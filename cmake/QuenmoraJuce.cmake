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
    juce_audio_utils
    juce_audio_processors
    juce_audio_formats
    juce_audio_devices
    juce_audio_basics
    juce_gui_extra
    juce_gui_basics
    juce_graphics
    juce_data_structures
    juce_events
    juce_core)

# --- Compiling against JUCE's headers, without its sources -----------------
# JUCE's module targets add their sources to whatever links them. This target
# carries only their include folders, definitions and system libraries; the
# module sources are compiled by the libraries below, each once.
add_library(quenmora_juce_headers INTERFACE)
set(QUENMORA_JUCE_PROCESSOR_SOURCES) # the only modules that plug-in hosting changes, and what uses them
set(QUENMORA_JUCE_MODULE_SOURCES)    # the rest
foreach(module IN LISTS QUENMORA_JUCE_MODULES ITEMS juce_vst3_headers juce_lilv_headers juce_ara_headers)
    target_include_directories(quenmora_juce_headers INTERFACE
        $<TARGET_PROPERTY:${module},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(quenmora_juce_headers INTERFACE
        $<TARGET_PROPERTY:${module},INTERFACE_COMPILE_DEFINITIONS>)
    get_target_property(dependencies ${module} INTERFACE_LINK_LIBRARIES)
    if(dependencies)
        list(FILTER dependencies EXCLUDE REGEX "^juce_") # other modules: their sources come below
        target_link_libraries(quenmora_juce_headers INTERFACE ${dependencies})
    endif()
    get_target_property(sources ${module} INTERFACE_SOURCES)
    if(NOT sources)
        continue()
    elseif(module MATCHES "^juce_audio_(processors|utils)$")
        list(APPEND QUENMORA_JUCE_PROCESSOR_SOURCES ${sources})
    else()
        list(APPEND QUENMORA_JUCE_MODULE_SOURCES ${sources})
    endif()
endforeach()
target_compile_definitions(quenmora_juce_headers INTERFACE ${QUENMORA_JUCE_DEFINITIONS})
target_link_libraries(quenmora_juce_headers INTERFACE ${QUENMORA_SYSTEM_LIBRARIES} juce::juce_recommended_config_flags)

# --- The plug-in ------------------------------------------------------------
set(QUENMORA_LV2_URI "urn:tallowin:quenmora")
set(QUENMORA_MANUFACTURER_CODE Tlwn)
set(QUENMORA_PLUGIN_CODE Qnmr)
juce_add_plugin(Quenmora
    PRODUCT_NAME "Quenmora"
    COMPANY_NAME "Tallowin"
    COMPANY_WEBSITE "https://tallowin.example/quenmora"
    COMPANY_EMAIL "mailto:support@tallowin.example"
    DESCRIPTION "Wavetable synthesizer with 8- and 12-bit character"
    VERSION ${PROJECT_VERSION}
    PLUGIN_MANUFACTURER_CODE ${QUENMORA_MANUFACTURER_CODE}
    PLUGIN_CODE ${QUENMORA_PLUGIN_CODE}
    FORMATS VST3 VST Standalone
    IS_SYNTH TRUE
    NEEDS_MIDI_INPUT TRUE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS TRUE
    VST3_CATEGORIES Instrument Synth
    VST2_CATEGORY kPlugCategSynth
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
get_target_property(QUENMORA_PLUGIN_DEFINITIONS Quenmora COMPILE_DEFINITIONS)
list(FILTER QUENMORA_PLUGIN_DEFINITIONS INCLUDE REGEX "^(JucePlugin_|JUCE_SHARED_CODE|JUCE_STANDALONE_APPLICATION)")
function(quenmora_add_juce_library target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;DEFINITIONS")
    add_library(${target} STATIC ${arg_SOURCES})
    target_link_libraries(${target} PUBLIC quenmora_juce_headers PRIVATE juce::juce_recommended_warning_flags)
    target_compile_definitions(${target} PRIVATE ${QUENMORA_PLUGIN_DEFINITIONS} ${arg_DEFINITIONS})
    target_compile_definitions(${target} INTERFACE ${arg_DEFINITIONS})
endfunction()
quenmora_add_juce_library(quenmora_juce_modules SOURCES ${QUENMORA_JUCE_MODULE_SOURCES})
quenmora_add_juce_library(quenmora_juce_processors SOURCES ${QUENMORA_JUCE_PROCESSOR_SOURCES})
add_library(quenmora_juce INTERFACE)
target_link_libraries(quenmora_juce INTERFACE quenmora_juce_processors quenmora_juce_modules)

# The few programs that load plug-in binaries (the host tests, the host
# benchmark, tools/hosting) take JUCE's processor modules compiled with
# hosting instead: they set the target property QUENMORA_PLUGIN_HOSTING.
quenmora_add_juce_library(quenmora_juce_processors_hosting SOURCES ${QUENMORA_JUCE_PROCESSOR_SOURCES}
    DEFINITIONS JUCE_PLUGINHOST_VST3=1 JUCE_PLUGINHOST_VST=1 JUCE_PLUGINHOST_LV2=1 JUCE_PLUGINHOST_LADSPA=0)
target_link_libraries(quenmora_juce_processors_hosting PRIVATE juce_vst2_sdk)
set_target_properties(quenmora_juce_processors_hosting PROPERTIES EXCLUDE_FROM_ALL TRUE)
add_library(quenmora_juce_hosting INTERFACE)
target_link_libraries(quenmora_juce_hosting INTERFACE quenmora_juce_processors_hosting quenmora_juce_modules)

# Whatever links the shared code gets JUCE's modules after it, in the variant
# it asks for: every plug-in format, the standalone app, the command-line
# tool, the tests, the benchmarks and the fuzzers link `quenmora_shared`.
target_link_libraries(Quenmora INTERFACE
    "$<IF:$<BOOL:$<TARGET_PROPERTY:QUENMORA_PLUGIN_HOSTING>>,quenmora_juce_hosting,quenmora_juce>")
add_library(quenmora_shared INTERFACE)
target_link_libraries(quenmora_shared INTERFACE Quenmora)

if(QUENMORA_FUZZ)
    return() # the fuzzing tree builds only the fuzz programs
endif()

# The LV2 plug-in is our own glue (formats/lv2), not JUCE's wrapper: a
# control port per parameter, which LV2 hosts show, automate and store.
include(cmake/QuenmoraLv2.cmake)

# A plug-in binary exports its format's entry points only (see the map).
foreach(format VST3 VST LV2)
    target_link_options(Quenmora_${format} PRIVATE "LINKER:--version-script=${CMAKE_SOURCE_DIR}/cmake/plugin_exports.map")
    set_property(TARGET Quenmora_${format} APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/cmake/plugin_exports.map")
endforeach()

# The factory library as presets (tools/factorypresets): in the LV2 bundle,
# whose description the same tool writes, and as VST3 preset files for the folder VST3 hosts list under vendor and name
# (not installed: README, "Playing it in a DAW"). The preset files
# name the component's class ID, which JUCE makes of fixed digits and the
# manufacturer and plug-in codes.
string(HEX "${QUENMORA_MANUFACTURER_CODE}" QUENMORA_MANUFACTURER_HEX)
string(HEX "${QUENMORA_PLUGIN_CODE}" QUENMORA_PLUGIN_CODE_HEX)
string(TOUPPER "ABCDEF019182FAEB${QUENMORA_MANUFACTURER_HEX}${QUENMORA_PLUGIN_CODE_HEX}" QUENMORA_VST3_CLASS_ID)
set(QUENMORA_VST3_PRESET_DIR "${CMAKE_BINARY_DIR}/presets/vst3/Tallowin/Quenmora")
# A new preset tool relinks the plug-ins, so their presets are written anew.
foreach(format IN ITEMS LV2 VST3)
    add_dependencies(Quenmora_${format} quenmora_factory_presets)
    set_property(TARGET Quenmora_${format} APPEND PROPERTY LINK_DEPENDS $<TARGET_FILE:quenmora_factory_presets>)
endforeach()
add_custom_command(TARGET Quenmora_LV2 POST_BUILD
    COMMAND quenmora_factory_presets lv2 "$<TARGET_FILE_DIR:Quenmora_LV2>" "${QUENMORA_LV2_URI}"
            "$<TARGET_FILE_NAME:Quenmora_LV2>"
    VERBATIM)
add_custom_command(TARGET Quenmora_VST3 POST_BUILD
    COMMAND quenmora_factory_presets vst3 "${QUENMORA_VST3_PRESET_DIR}" "${QUENMORA_VST3_CLASS_ID}"
    VERBATIM)

# Stable paths for the deliverables: build/plugins and build/bin.
add_custom_target(quenmora_stage ALL
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${QUENMORA_PLUGIN_DIR}" "${QUENMORA_BIN_DIR}"
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${QUENMORA_PLUGIN_DIR}/Quenmora.vst3" "${QUENMORA_PLUGIN_DIR}/Quenmora.lv2"
    COMMAND "${CMAKE_COMMAND}" -E copy_directory
            "$<GENEX_EVAL:$<TARGET_PROPERTY:Quenmora_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>" "${QUENMORA_PLUGIN_DIR}/Quenmora.vst3"
    COMMAND "${CMAKE_COMMAND}" -E copy_directory
            "$<TARGET_FILE_DIR:Quenmora_LV2>" "${QUENMORA_PLUGIN_DIR}/Quenmora.lv2"
    COMMAND "${CMAKE_COMMAND}" -E copy "$<TARGET_FILE:Quenmora_VST>" "${QUENMORA_PLUGIN_DIR}/Quenmora.so"
    COMMAND "${CMAKE_COMMAND}" -E copy "$<TARGET_FILE:Quenmora_Standalone>" "${QUENMORA_BIN_DIR}/Quenmora"
    VERBATIM)
add_dependencies(quenmora_stage Quenmora_VST3 Quenmora_VST Quenmora_LV2 Quenmora_Standalone)
