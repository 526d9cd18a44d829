# Prints the name of every workflow preset of CMakePresets.json, one a
# line, read as JSON: whatever other fields a preset has.
#
#   cmake -P .ci/workflow-presets.cmake
cmake_minimum_required(VERSION 3.20)
file(READ "${CMAKE_CURRENT_LIST_DIR}/../CMakePresets.json" presets)
string(JSON count ERROR_VARIABLE missing LENGTH "${presets}" workflowPresets)
if(missing)
    message(FATAL_ERROR "CMakePresets.json has no workflowPresets: ${missing}")
endif()
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
    string(JSON name GET "${presets}" workflowPresets ${index} name)
    # Standard output, unlike message().
    execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${name}")
endforeach()
