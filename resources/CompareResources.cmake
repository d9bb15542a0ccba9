# Compiles the resource script to a .res file and compares its SHA-256 with the
# committed one.
#   cmake -DCOMPILER=WINDRES -DSCRIPT=Kalvo.rc -DINCLUDE=DIR -DRES=OUT.res
#         -DEXPECTED=Kalvo.res.sha256 -P CompareResources.cmake
execute_process(COMMAND ${COMPILER} -O res -I ${INCLUDE} ${SCRIPT} ${RES} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${COMPILER} failed on ${SCRIPT}")
endif()
file(SHA256 ${RES} actual)
file(STRINGS ${EXPECTED} expected LIMIT_COUNT 1)
if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "${RES}: SHA-256 ${actual}, expected ${expected}")
endif()
