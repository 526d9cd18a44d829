# Writes the entries of a compile_commands.json to OUTPUT, one a line: the
# entry's file, then the words of its command as a POSIX shell splits
# them, separated by tabs. Read as JSON, whatever the generator's layout.
# CMake leaves a compiler launcher (ccache) out of the commands, so the
# first word is the compiler.
#
#   cmake -DCOMMANDS=compile_commands.json -DOUTPUT=FILE -P commands.cmake
cmake_minimum_required(VERSION 3.20)

file(READ "${COMMANDS}" json)
string(JSON count ERROR_VARIABLE error LENGTH "${json}")
if(error)
    message(FATAL_ERROR "${COMMANDS} is not a JSON array: ${error}")
endif()
set(lines "")
if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(index RANGE ${last})
        string(JSON source GET "${json}" ${index} file)
        string(JSON command GET "${json}" ${index} command)
        separate_arguments(words UNIX_COMMAND "${command}")
        list(JOIN words "\t" words)
        string(APPEND lines "${source}\t${words}\n")
    endforeach()
endif()
file(WRITE "${OUTPUT}" "${lines}")
