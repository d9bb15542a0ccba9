# A generator that runs on the build machine during the build: a target of its
# own natively, or built with KALVO_HOST_CXX when cross-compiling (whose
# programs cannot run here). Sets VARIABLE to the program to run.
#   kalvo_host_tool(NAME VARIABLE SOURCES file... [INCLUDES folder...] [DEFINES NAME=VALUE...])
function(kalvo_host_tool name variable)
    cmake_parse_arguments(PARSE_ARGV 2 tool "" "" "SOURCES;INCLUDES;DEFINES")
    if(CMAKE_CROSSCOMPILING)
        set(program ${CMAKE_CURRENT_BINARY_DIR}/${name}-host)
        list(TRANSFORM tool_INCLUDES PREPEND -I OUTPUT_VARIABLE include_flags)
        list(TRANSFORM tool_DEFINES PREPEND -D OUTPUT_VARIABLE define_flags)
        add_custom_command(
            OUTPUT ${program}
            COMMAND ${KALVO_HOST_CXX} -std=c++20 -O2 -Wall -Wextra -MD -MF ${program}.d
                    ${define_flags} ${include_flags} -o ${program} ${tool_SOURCES}
            DEPENDS ${tool_SOURCES}
            DEPFILE ${program}.d
            COMMENT "Building ${name} for the build machine"
            VERBATIM)
        set(${variable} ${program} PARENT_SCOPE)
    else()
        add_executable(${name} ${tool_SOURCES})
        target_include_directories(${name} PRIVATE ${tool_INCLUDES})
        target_compile_definitions(${name} PRIVATE ${tool_DEFINES})
        set(${variable} $<TARGET_FILE:${name}> PARENT_SCOPE)
    endif()
endfunction()
