# The LV2 plug-in (formats/lv2) in a bundle of its own in the build tree;
# quenmora_factory_presets writes the bundle's description and presets
# after each link (cmake/QuenmoraJuce.cmake).

# LV2's headers from the system (Debian's lv2-dev). JUCE's copy of them sits
# on the include path of everything that uses JUCE, so the system's are put
# in front through a folder of their own.
find_path(QUENMORA_LV2_HEADERS lv2/core/lv2.h PATHS /usr/include /usr/local/include NO_DEFAULT_PATH REQUIRED)
set(QUENMORA_LV2_HEADER_LINK "${CMAKE_BINARY_DIR}/lv2-headers")
file(MAKE_DIRECTORY "${QUENMORA_LV2_HEADER_LINK}")
file(CREATE_LINK "${QUENMORA_LV2_HEADERS}/lv2" "${QUENMORA_LV2_HEADER_LINK}/lv2" SYMBOLIC)

# The glue as a library, which the tests link too; the binary adds the entry
# points.
file(GLOB QUENMORA_LV2_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/formats/lv2/*.cpp")
list(FILTER QUENMORA_LV2_SOURCES EXCLUDE REGEX "/Lv2Entry\\.cpp$")
add_library(quenmora_lv2 STATIC ${QUENMORA_LV2_SOURCES})
target_include_directories(quenmora_lv2 BEFORE PUBLIC "${QUENMORA_LV2_HEADER_LINK}")
target_link_libraries(quenmora_lv2 PUBLIC quenmora_shared PRIVATE quenmora_warnings)
target_compile_definitions(quenmora_lv2 PUBLIC "QUENMORA_LV2_URI=\"${QUENMORA_LV2_URI}\"")

add_library(Quenmora_LV2 MODULE "${CMAKE_SOURCE_DIR}/formats/lv2/Lv2Entry.cpp")
target_link_libraries(Quenmora_LV2 PRIVATE quenmora_lv2 quenmora_warnings)
set_target_properties(Quenmora_LV2 PROPERTIES
    OUTPUT_NAME Quenmora
    PREFIX lib
    LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/lv2/Quenmora.lv2")
