# What a host needs, found or the configuration stopped with the Debian package
# to install. A host is left out only by its option (KALVO_QT, KALVO_TERMINAL;
# KALVO_TESTS for what only the tests need), named in the message.

#   kalvo_missing(WHAT PACKAGE [OPTION])
function(kalvo_missing what package)
    set(how "")
    if(ARGC GREATER 2)
        set(how ", or leave it out with -D${ARGV2}=OFF")
    endif()
    message(FATAL_ERROR "${what} not found: install ${package} "
                        "(tools/install-deps.sh installs every package)${how}")
endfunction()

# VARIABLE holds PROGRAM's path: found, or given on the command line.
#   kalvo_require_program(VARIABLE PROGRAM PACKAGE [OPTION])
function(kalvo_require_program variable program package)
    find_program(${variable} ${program})
    if(NOT ${variable} OR NOT EXISTS "${${variable}}")
        kalvo_missing(${program} ${package} ${ARGN})
    endif()
endfunction()
