# The event streams that the property test and the fuzzer drive a real window with,
# included from both; a build with tests and the fuzzer defines the library once.
if(TARGET event_stream)
    return()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/../standarderrorcapture.cmake)
add_library(event_stream STATIC
    ${CMAKE_CURRENT_LIST_DIR}/streamevent.cpp ${CMAKE_CURRENT_LIST_DIR}/streamevent.h
    ${CMAKE_CURRENT_LIST_DIR}/formdriver.cpp ${CMAKE_CURRENT_LIST_DIR}/formdriver.h
    ${CMAKE_CURRENT_LIST_DIR}/figurecheck.cpp ${CMAKE_CURRENT_LIST_DIR}/figurecheck.h
    ${CMAKE_CURRENT_LIST_DIR}/sceneinvariants.cpp ${CMAKE_CURRENT_LIST_DIR}/sceneinvariants.h
    ${CMAKE_CURRENT_LIST_DIR}/streamrun.cpp ${CMAKE_CURRENT_LIST_DIR}/streamrun.h
)
target_include_directories(event_stream PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(event_stream PUBLIC surface_probe standard_error_capture Qt6::Test PRIVATE project_options)
if(PYTHAGORAS_FUZZ)
    target_compile_options(event_stream PRIVATE ${PYTHAGORAS_FUZZ_COVERAGE})
endif()
