# Runs the table generator into OUTPUT and fails, naming the file, where its
# output differs from the committed file in SOURCES.
# Variables: PYTHON, GENERATOR, SOURCES, OUTPUT.
file(MAKE_DIRECTORY "${OUTPUT}")
execute_process(COMMAND "${PYTHON}" "${GENERATOR}" "${OUTPUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the generator failed (exit status ${status})")
endif()
foreach(name Constants.h ExpLogTables.h TrigonometryTables.h InverseTrigonometryTables.h)
    file(READ "${OUTPUT}/${name}" generated)
    file(READ "${SOURCES}/${name}" committed)
    if(NOT generated STREQUAL committed)
        message(FATAL_ERROR "${name} differs from what the generator writes")
    endif()
endforeach()
