# The program's face as TrueType, made at build time from the committed WOFF2: the Linux
# program and the Windows one load it from their resources without decoding it at start.
find_program(WOFF2_DECOMPRESS woff2_decompress REQUIRED)

# Writes DIRECTORY/pythagorasgothic.ttf and sets OUTPUT_VARIABLE to its path; from the face
# named by a third argument, assets/face/pythagorasgothic.woff2 without one.
function(make_program_face directory output_variable)
    set(woff2 ${PROJECT_SOURCE_DIR}/assets/face/pythagorasgothic.woff2)
    if(ARGC GREATER 2)
        set(woff2 ${PROJECT_SOURCE_DIR}/assets/face/${ARGV2})
    endif()
    set(ttf ${directory}/pythagorasgothic.ttf)
    add_custom_command(
        OUTPUT ${ttf}
        COMMAND ${CMAKE_COMMAND} -E copy ${woff2} ${directory}/pythagorasgothic.woff2
        COMMAND ${WOFF2_DECOMPRESS} ${directory}/pythagorasgothic.woff2
        DEPENDS ${woff2}
        COMMENT "Making the window's face pythagorasgothic.ttf"
        VERBATIM)
    set(${output_variable} ${ttf} PARENT_SCOPE)
endfunction()
