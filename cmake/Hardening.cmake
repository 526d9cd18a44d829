# The program is linked as distributions link theirs: a position-independent
# executable, with full RELRO (relocations done at start, then the tables
# made read-only). Only the program: a consumer's targets get nothing.
include(CheckPIESupported)
include(CheckLinkerFlag)

check_pie_supported(OUTPUT_VARIABLE flacorine_pie_output LANGUAGES CXX)
if(NOT WIN32 AND NOT APPLE)
    check_linker_flag(CXX "LINKER:-z,relro,-z,now" FLACORINE_LINKER_HAS_RELRO)
endif()

# For the executable and for the library it links, whose code must be
# position-independent too.
function(flacorine_harden target)
    if(NOT FLACORINE_HARDENING)
        return()
    endif()
    if(CMAKE_CXX_LINK_PIE_SUPPORTED)
        set_target_properties("${target}" PROPERTIES POSITION_INDEPENDENT_CODE ON)
    endif()
    get_target_property(type "${target}" TYPE)
    if(type STREQUAL "EXECUTABLE" AND FLACORINE_LINKER_HAS_RELRO)
        target_link_options("${target}" PRIVATE "LINKER:-z,relro,-z,now")
    endif()
endfunction()
