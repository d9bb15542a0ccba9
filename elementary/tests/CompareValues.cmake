# Runs the elementary-values program on ARGUMENTS and compares its output with
# EXPECTED byte for byte (line ends aside: a Windows C runtime writes CR LF).
# Variables: VALUES, ARGUMENTS, EXPECTED; WRAPPER and STATE to run it through
# tests/wine/wine-env.sh.
if(WRAPPER)
    set(command "${WRAPPER}" run "${STATE}" "${VALUES}")
else()
    set(command "${VALUES}")
endif()
execute_process(
    COMMAND ${command}
    INPUT_FILE "${ARGUMENTS}"
    OUTPUT_VARIABLE actual
    ERROR_VARIABLE errors
    RESULT_VARIABLE status)
string(REPLACE "\r\n" "\n" actual "${actual}")
file(READ "${EXPECTED}" expected)
if(NOT status EQUAL 0 OR NOT actual STREQUAL expected)
    file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/identity-actual.txt" "${actual}")
    execute_process(COMMAND diff "${EXPECTED}" "${CMAKE_CURRENT_BINARY_DIR}/identity-actual.txt"
                    COMMAND head -n 40)
    message(FATAL_ERROR "the values differ from ${EXPECTED} (exit status ${status}): ${errors}")
endif()
