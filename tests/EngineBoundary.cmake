# Fails when a file outside the engine includes one of the engine's private
# headers (engine/*.h; the public face is engine/include/kalvo/). Only the
# engine's white-box tests and benchmarks, which link kalvo_engine_internals,
# may: their folders are in ALLOWED.
#   cmake -DSOURCE=DIR -DALLOWED=FOLDER;... -P EngineBoundary.cmake
cmake_minimum_required(VERSION 3.25) # links are not followed
file(GLOB private_headers RELATIVE ${SOURCE}/engine ${SOURCE}/engine/*.h)
list(TRANSFORM private_headers REPLACE "[.]" "[.]")
list(JOIN private_headers "|" names)
# Every folder but the engine's and the build trees.
file(GLOB folders RELATIVE ${SOURCE} LIST_DIRECTORIES true ${SOURCE}/*)
set(sources "")
foreach(folder ${folders})
    if(IS_DIRECTORY ${SOURCE}/${folder} AND NOT folder MATCHES "^(engine|build|[.].*)$")
        file(GLOB_RECURSE found RELATIVE ${SOURCE}
            ${SOURCE}/${folder}/*.cpp ${SOURCE}/${folder}/*.h ${SOURCE}/${folder}/*.rc)
        list(APPEND sources ${found})
    endif()
endforeach()
set(faults "")
foreach(source ${sources})
    if(source MATCHES "/node_modules/")
        continue()
    endif()
    set(allowed FALSE)
    foreach(folder ${ALLOWED})
        if(source MATCHES "^${folder}/")
            set(allowed TRUE)
        endif()
    endforeach()
    if(allowed)
        continue()
    endif()
    file(STRINGS ${SOURCE}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line ${includes})
        if(line MATCHES "[\"</](${names})[\">]" OR line MATCHES "[\"<](.*/)?engine/")
            string(APPEND faults "${source}: ${line}\n")
        endif()
    endforeach()
endforeach()
if(faults)
    message(FATAL_ERROR "private engine headers included outside the engine:\n${faults}")
endif()
