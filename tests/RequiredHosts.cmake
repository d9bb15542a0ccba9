# A configuration that lacks what a host needs stops, naming the package; the
# host's option leaves it out. Each case configures a scratch build.
#   cmake -DSOURCE=DIR -DSCRATCH=DIR -DCOMPILER=CXX -P RequiredHosts.cmake
cmake_minimum_required(VERSION 3.25)
set(wasm -DCMAKE_TOOLCHAIN_FILE=${SOURCE}/cmake/wasm32-wasi.cmake)
# name | arguments, comma-separated | what the message must say ("" for a
# configuration that succeeds)
set(cases
    "qt|-DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON|install qt6-base-dev"
    "qt-left-out|-DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON,-DKALVO_QT=OFF|"
    "curses|-DKALVO_QT=OFF,-DCMAKE_DISABLE_FIND_PACKAGE_Curses=ON|install libncurses-dev"
    "tmux|-DKALVO_QT=OFF,-DTMUX=/nonexistent/tmux|install tmux"
    "node|${wasm},-DNODE=/nonexistent/node|install nodejs"
    "chromium|${wasm},-DCHROMIUM=/nonexistent/chromium|install chromium")
set(faults "")
foreach(case ${cases})
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 1 arguments)
    list(GET fields 2 message)
    string(REPLACE "," ";" arguments "${arguments}")
    set(compiler -DCMAKE_CXX_COMPILER=${COMPILER})
    if(arguments MATCHES "wasm32-wasi")
        set(compiler "")
    endif()
    file(REMOVE_RECURSE ${SCRATCH}/${name})
    execute_process(
        COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${SCRATCH}/${name} ${compiler} ${arguments}
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    string(REGEX REPLACE "[ \t\r\n]+" " " said "${errors}")
    if(message STREQUAL "" AND NOT status EQUAL 0)
        string(APPEND faults "${name}: the configuration failed:\n${errors}\n")
    elseif(NOT message STREQUAL "" AND (status EQUAL 0 OR NOT said MATCHES "${message}"))
        string(APPEND faults "${name}: expected a stop saying \"${message}\", got status ${status}:\n${errors}\n")
    endif()
    file(REMOVE_RECURSE ${SCRATCH}/${name})
endforeach()
if(faults)
    message(FATAL_ERROR "${faults}")
endif()
