# Runs kalvo-cli on one key script and compares its standard output with the
# expected text. Variables: CLI, KEYS, EXPECTED.
file(READ "${KEYS}" keys)
file(READ "${EXPECTED}" expected)
execute_process(
    COMMAND "${CLI}"
    INPUT_FILE "${KEYS}"
    OUTPUT_VARIABLE actual
    ERROR_VARIABLE errors
    RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT actual STREQUAL expected)
    # NOTICE prints the texts as they are; FATAL_ERROR would reflow their blanks.
    message(NOTICE
        "keys:\n${keys}\nexpected:\n${expected}\nactual:\n${actual}\n"
        "exit status: ${status}\nstandard error:\n${errors}")
    message(FATAL_ERROR "kalvo-cli's output differs from ${EXPECTED}")
endif()
