# What the docs quote of the project's facts, checked against where each
# fact is kept (label "docs"): tests/docs.sh, one test per case.
find_program(FLACORINE_BASH bash)
if(NOT FLACORINE_BASH)
    message(STATUS "bash not found: no checks of the docs")
    return()
endif()
foreach(row IN ITEMS "ReadmeQuotesTheTranscript|transcript" "QuoteThePackageGroups|packages"
                     "QuoteTheWorkflowPresets|workflows" "LinksResolve|links")
    string(REPLACE "|" ";" row "${row}")
    list(GET row 0 name)
    list(GET row 1 case)
    add_test(NAME Docs.${name} COMMAND "${FLACORINE_BASH}" "${CMAKE_CURRENT_SOURCE_DIR}/docs.sh" ${case})
    set_tests_properties(Docs.${name} PROPERTIES LABELS docs SKIP_RETURN_CODE 77
                                                 ENVIRONMENT "CMAKE=${CMAKE_COMMAND}")
endforeach()
