# lirovan_add_test(NAME SOURCES src... [LIBRARIES lib...])
#
# One Qt Test executable registered with CTest. Every test runs on the
# offscreen platform so that window tests need no display. A cross build runs them through
# its emulator (Wine), where starting a program costs far more: the converter's suites
# start it hundreds of times.
function(lirovan_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES")
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${arg_LIBRARIES})
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests/support")
    add_test(NAME ${name} COMMAND ${name})
    set(timeout 300)
    if(CMAKE_CROSSCOMPILING_EMULATOR)
        set(timeout 1800)
    endif()
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LIROVAN_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/data"
        TIMEOUT ${timeout})
endfunction()
