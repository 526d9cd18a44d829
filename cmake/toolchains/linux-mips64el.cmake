# 64-bit MIPS Linux, little-endian, n64 ABI, Debian mips64el
# (Debian: g++-mips64el-linux-gnuabi64, qemu-user). No preset builds it.
set(CMAKE_SYSTEM_PROCESSOR mips64)
set(flacorine_triplet mips64el-linux-gnuabi64)
set(flacorine_qemu_cpu mips64el)
include("${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake")
