# 32-bit x86 Linux, Debian i386 (Debian: g++-i686-linux-gnu). Floating
# point stays on the i386 default, x87, so that any dependence on excess
# precision shows in the tests.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(flacorine_triplet i686-linux-gnu)
# An x86-64 machine runs the programs itself, through the cross
# toolchain's own loader and libraries: no i386 packages on the host, and
# ten times quicker than qemu-i386, which runs them anywhere else.
if(CMAKE_HOST_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86)$")
    set(flacorine_emulator /usr/${flacorine_triplet}/lib/ld-linux.so.2 --library-path
                           /usr/${flacorine_triplet}/lib)
else()
    set(flacorine_qemu_cpu i386)
endif()
include("${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake")
