# Holds the engine's folders to their order: a file includes only its own folder's headers
# and those of folders below it, so that no two folders include each other.
#   cmake -DENGINE=<engine folder> -P check_rooms.cmake
set(order text system chords clean write layout read)

set(failures "")
foreach(room IN LISTS order)
    list(FIND order ${room} room_rank)
    file(GLOB sources "${ENGINE}/${room}/*.h" "${ENGINE}/${room}/*.cpp")
    foreach(source IN LISTS sources)
        file(STRINGS "${source}" includes REGEX "^#include \"")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" header "${line}")
            if(NOT header MATCHES "^([a-z_]+)/[^/]+$")
                list(APPEND failures "${source}: ${header} names no folder of the engine")
                continue()
            endif()
            list(FIND order ${CMAKE_MATCH_1} header_rank)
            if(header_rank EQUAL -1 OR header_rank GREATER room_rank)
                list(APPEND failures "${source}: ${header} is not below ${room}")
            endif()
        endforeach()
    endforeach()
endforeach()

file(GLOB stray "${ENGINE}/*.h" "${ENGINE}/*.cpp")
foreach(source IN LISTS stray)
    list(APPEND failures "${source}: outside every folder")
endforeach()

if(failures)
    list(JOIN failures "\n" message)
    message(FATAL_ERROR "${message}")
endif()
