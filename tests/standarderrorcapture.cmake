# What the event boundary reports, read back at standard error's file descriptor; included
# by the tests and by the event streams that the fuzzer shares, defined once.
if(TARGET standard_error_capture)
    return()
endif()
add_library(standard_error_capture STATIC
    ${CMAKE_CURRENT_LIST_DIR}/standarderrorcapture.cpp ${CMAKE_CURRENT_LIST_DIR}/standarderrorcapture.h)
target_include_directories(standard_error_capture PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(standard_error_capture PUBLIC Qt6::Core PRIVATE project_options)
