# Strict warnings, turned into errors, for the project's own targets in
# developer mode only: a consumer's build gets no flags imposed.
function(flacorine_strict_warnings target)
    if(NOT FLACORINE_DEVELOPER_MODE)
        return()
    endif()
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options(
            "${target}"
            PRIVATE -Wall
                    -Wextra
                    -Wpedantic
                    -Wconversion
                    -Wsign-conversion
                    -Wshadow
                    -Wold-style-cast
                    -Wdouble-promotion
                    -Werror)
    elseif(MSVC)
        target_compile_options("${target}" PRIVATE /W4 /WX /permissive-)
    endif()
endfunction()
