# Checks that the build compiles as ISO C++17, and hardens the program as
# the table in hardening-table.sh says for this kind of target (label
# "build"). The kind is what cmake/Hardening.cmake found the target to be;
# what it must have comes from the table alone.

add_test(NAME Build.CompilesAsIsoCxx17 COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/flags.sh" iso
                                               "${PROJECT_BINARY_DIR}/compile_commands.json")
add_test(NAME Build.CompilesHardened
         COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/flags.sh" hardening "${PROJECT_BINARY_DIR}/compile_commands.json"
                 "${FLACORINE_HARDENING_KIND}" "$<CONFIG>")
add_test(NAME Build.ProgramIsHardened COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/program.sh"
                                              "${FLACORINE_HARDENING_KIND}" "$<TARGET_FILE:flacorine>")
set_tests_properties(Build.ProgramIsHardened PROPERTIES ENVIRONMENT
                                                        "READELF=${CMAKE_READELF};OBJDUMP=${CMAKE_OBJDUMP}")
set_tests_properties(Build.CompilesAsIsoCxx17 Build.CompilesHardened Build.ProgramIsHardened
                     PROPERTIES LABELS build SKIP_RETURN_CODE 77)
