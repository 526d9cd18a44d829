# End-to-end tests: run the built program as a user would and check its
# standard output byte for byte, its standard error and its exit status.

# flacorine_demo_test(NAME [ARGS arg...] [STDIN inherit|null|closed]
#                     [STDOUT file|full|closed|limited] [LOCALE name]
#                     [ENVIRONMENT var=value...])
# STDOUT file (the default) expects the transcript, status 0 and nothing on
# standard error; the others expect a failure status and the message.
# LOCALE names a locale the test needs; without it on the host, it skips.
function(flacorine_demo_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "STDIN;STDOUT;LOCALE" "ARGS;ENVIRONMENT")
    if(NOT arg_STDIN)
        set(arg_STDIN inherit)
    endif()
    if(NOT arg_STDOUT)
        set(arg_STDOUT file)
    endif()
    # The program's arguments follow "--", each as it is, empty ones too:
    # the call is written out with each bracket-quoted, since expanding a
    # list would drop its empty items.
    set(call
        "add_test(NAME [==[Demo.${name}]==] COMMAND [==[${CMAKE_COMMAND}]==]
        [==[-DCONFIG=${flacorine_test_config}]==] [==[-DSTDIN=${arg_STDIN}]==]
        [==[-DSTDOUT=${arg_STDOUT}]==] [==[-DLOCALE=${arg_LOCALE}]==]
        [==[-DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/demo-${name}.out]==]
        -P [==[${CMAKE_CURRENT_SOURCE_DIR}/RunDemo.cmake]==] --")
    foreach(argument IN LISTS arg_ARGS)
        string(APPEND call " [==[${argument}]==]")
    endforeach()
    cmake_language(EVAL CODE "${call})")
    set_tests_properties("Demo.${name}" PROPERTIES SKIP_REGULAR_EXPRESSION "SKIP: "
                                                   FIXTURES_REQUIRED emulator)
    if(arg_ENVIRONMENT)
        set_tests_properties("Demo.${name}" PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}")
    endif()
endfunction()

flacorine_demo_test(PrintsTheTranscript)
flacorine_demo_test(IgnoresArguments ARGS --help -v "deux mots" "")
flacorine_demo_test(IgnoresRedirectedInput STDIN null)
flacorine_demo_test(RunsWithInputClosed STDIN closed)
flacorine_demo_test(IgnoresFrenchLocale LOCALE fr_FR.UTF-8 ENVIRONMENT LC_ALL=fr_FR.UTF-8
                    LANG=fr_FR.UTF-8 LC_NUMERIC=fr_FR.UTF-8)
flacorine_demo_test(ReportsFullOutputDevice STDOUT full)
flacorine_demo_test(ReportsClosedOutput STDOUT closed)
flacorine_demo_test(ReportsLateWriteFailure STDOUT limited)

# On a terminal a Windows program writes to a console, which must show the
# text as written, é included, whatever its code page. STDOUT as for
# RunOnTerminal.cmake.
# On Windows, also on a terminal: the program's screen, read back, must
# show the transcript (or the write error) as written.
# flacorine_terminal_test(NAME terminal|full CONFIG): CONFIG as for RunDemo.
if(WIN32)
    find_program(FLACORINE_TMUX tmux)
    function(flacorine_terminal_test name stdout config)
        # A short folder: tmux's socket is in it, and a socket's path holds
        # at most 107 bytes.
        string(SHA1 folder "${name}")
        string(SUBSTRING "${folder}" 0 8 folder)
        add_test(
            NAME "${name}"
            COMMAND
                "${CMAKE_COMMAND}" "-DCONFIG=${config}" "-DTMUX=${FLACORINE_TMUX}"
                "-DLINES=${CMAKE_CURRENT_SOURCE_DIR}/data/transcript-lf.txt" "-DSTDOUT=${stdout}"
                "-DDIR=${CMAKE_CURRENT_BINARY_DIR}/tty-${folder}" -P
                "${CMAKE_CURRENT_SOURCE_DIR}/RunOnTerminal.cmake")
        # Longer than the script's own limit, so that it always gets to stop
        # its tmux server.
        set_tests_properties("${name}" PROPERTIES SKIP_REGULAR_EXPRESSION "SKIP: "
                                                  FIXTURES_REQUIRED emulator TIMEOUT 120)
    endfunction()
    flacorine_terminal_test(Demo.ShowsTheTranscriptOnATerminal terminal "${flacorine_test_config}")
    flacorine_terminal_test(Demo.ShowsTheWriteErrorOnATerminal full "${flacorine_test_config}")
endif()

option(FLACORINE_VALGRIND "Also run the demonstration under valgrind's memcheck" OFF)
if(FLACORINE_VALGRIND)
    find_program(FLACORINE_VALGRIND_COMMAND valgrind REQUIRED)
    add_test(NAME Demo.RunsCleanUnderMemcheck
             COMMAND "${FLACORINE_VALGRIND_COMMAND}" --tool=memcheck --error-exitcode=1
                     --leak-check=full --track-origins=yes $<TARGET_FILE:flacorine>)
endif()
