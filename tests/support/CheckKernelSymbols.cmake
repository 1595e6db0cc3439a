# The SIMD kernels' object files (*Sse2.cpp.o, *Avx2.cpp.o) are compiled with
# their own instruction sets. If one of them defined an inline function or a
# template instance that other code also uses, the linker could keep that
# copy for everyone, and a processor without the instruction set would run
# it. So they may define nothing but their entry points in qm::sse2 and
# qm::avx2: no weak or unique symbols, no other global functions.
#
# cmake -DNM=<nm> -DOBJECTS=<object files separated by |> -P CheckKernelSymbols.cmake
string(REPLACE "|" ";" objects "${OBJECTS}")
set(checked 0)
foreach(object IN LISTS objects)
    if(NOT object MATCHES "(Sse2|Avx2)\\.cpp\\.o(bj)?$")
        continue()
    endif()
    math(EXPR checked "${checked} + 1")
    execute_process(COMMAND "${NM}" --defined-only -C "${object}" OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${NM} failed on ${object}")
    endif()
    string(REPLACE "\n" ";" lines "${symbols}")
    foreach(line IN LISTS lines)
        if(line MATCHES "^[0-9a-fA-F]* ([A-Za-z]) (.*)$")
            set(type "${CMAKE_MATCH_1}")
            set(name "${CMAKE_MATCH_2}")
            if(type MATCHES "^[WwVvu]$")
                message(FATAL_ERROR "${object} defines the shared symbol ${name}")
            endif()
            if(type MATCHES "^[A-Z]$" AND NOT name MATCHES "^qm::(sse2|avx2)::")
                message(FATAL_ERROR "${object} defines the global symbol ${name}")
            endif()
        endif()
    endforeach()
endforeach()
if(checked EQUAL 0)
    message(FATAL_ERROR "no kernel object files among: ${OBJECTS}")
endif()
message(STATUS "${checked} kernel object files define only their entry points")
