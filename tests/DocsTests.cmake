# What the documentation repeats of the project's facts, checked against
# where each fact is kept (label "docs").
foreach(case Transcript Packages)
    add_test(NAME Docs.ReadmeQuotesThe${case}
             COMMAND "${CMAKE_COMMAND}" "-DCASE=${case}" "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}" -P
                     "${CMAKE_CURRENT_SOURCE_DIR}/CheckDocs.cmake")
    set_tests_properties(Docs.ReadmeQuotesThe${case} PROPERTIES LABELS docs)
endforeach()
