# The shipped sample pack (samples/, written by tools/samplegen) staged as
# build/share/quenmora/Samples, where the programs and plug-ins of this
# build tree find it (library/SamplePack.h); an install puts the same tree
# under <prefix>/share/quenmora/Samples.
set(QUENMORA_SAMPLE_DIR "${CMAKE_BINARY_DIR}/share/quenmora/Samples")
file(GLOB_RECURSE QUENMORA_SAMPLE_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/samples/*.wav")
set(QUENMORA_SAMPLE_STAMP "${CMAKE_BINARY_DIR}/share/quenmora/samples.stamp")
add_custom_command(OUTPUT "${QUENMORA_SAMPLE_STAMP}"
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${QUENMORA_SAMPLE_DIR}"
    COMMAND "${CMAKE_COMMAND}" -E copy_directory "${CMAKE_SOURCE_DIR}/samples" "${QUENMORA_SAMPLE_DIR}"
    COMMAND "${CMAKE_COMMAND}" -E touch "${QUENMORA_SAMPLE_STAMP}"
    DEPENDS ${QUENMORA_SAMPLE_FILES}
    COMMENT "Staging the sample pack in share/quenmora/Samples"
    VERBATIM)
add_custom_target(quenmora_samples ALL DEPENDS "${QUENMORA_SAMPLE_STAMP}")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/samples/" DESTINATION share/quenmora/Samples
    FILES_MATCHING PATTERN "*.wav")
if(TARGET quenmora_stage)
    add_dependencies(quenmora_stage quenmora_samples) # the staged plug-ins find it too
endif()
