# Motorola 68k Linux, big-endian, Debian m68k, a ports architecture
# (Debian: g++-m68k-linux-gnu, qemu-user). Its FPU evaluates in extended
# precision, as x87 does (FLT_EVAL_METHOD 2).
set(CMAKE_SYSTEM_PROCESSOR m68k)
set(flacorine_triplet m68k-linux-gnu)
set(flacorine_qemu_cpu m68k)
include("${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake")
