# Prints the name of every preset of one kind in CMakePresets.json, one a
# line, read as JSON whatever other fields a preset has; hidden ones are
# left out. KIND: workflowPresets (the default) or packagePresets.
#
#   cmake [-DKIND=packagePresets] -P .ci/presets.cmake
cmake_minimum_required(VERSION 3.20)
if(NOT KIND)
    set(KIND workflowPresets)
endif()
file(READ "${CMAKE_CURRENT_LIST_DIR}/../CMakePresets.json" presets)
string(JSON count ERROR_VARIABLE missing LENGTH "${presets}" ${KIND})
if(missing OR count EQUAL 0)
    message(FATAL_ERROR "CMakePresets.json has no ${KIND}")
endif()
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
    string(JSON name GET "${presets}" ${KIND} ${index} name)
    string(JSON hidden ERROR_VARIABLE not_hidden GET "${presets}" ${KIND} ${index} hidden)
    if(NOT hidden)
        # Standard output, unlike message().
        execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${name}")
    endif()
endforeach()
