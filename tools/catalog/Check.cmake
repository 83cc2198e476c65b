# Builds SOURCE, lists the file, builds the listing and expects the same bytes; then expects
# each text of BAD to be refused with exit code 1 and the line its first comment names.
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${TOOL} build ${SOURCE} ${WORK}/first.spr RESULT_VARIABLE result
                ERROR_VARIABLE error OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "building ${SOURCE}: ${error}")
endif()
execute_process(COMMAND ${TOOL} list ${WORK}/first.spr RESULT_VARIABLE result
                OUTPUT_FILE ${WORK}/listed.txt ERROR_VARIABLE error)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "listing: ${error}")
endif()
execute_process(COMMAND ${TOOL} build ${WORK}/listed.txt ${WORK}/second.spr RESULT_VARIABLE result
                ERROR_VARIABLE error OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "building the listing: ${error}")
endif()
file(SHA256 ${WORK}/first.spr first)
file(SHA256 ${WORK}/second.spr second)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "the listing builds a different file")
endif()

file(GLOB bad ${BAD}/*.txt)
foreach(text IN LISTS bad)
  file(STRINGS ${text} expected LIMIT_COUNT 1) # "# line N: message"
  string(REGEX REPLACE "^# " "" expected "${expected}")
  file(REMOVE ${WORK}/bad.spr)
  execute_process(COMMAND ${TOOL} build ${text} ${WORK}/bad.spr RESULT_VARIABLE result
                  ERROR_VARIABLE error OUTPUT_QUIET)
  if(NOT result EQUAL 1 OR NOT error MATCHES "${expected}")
    message(FATAL_ERROR "${text}: exit code ${result}, error output: ${error}")
  endif()
  if(EXISTS ${WORK}/bad.spr)
    message(FATAL_ERROR "${text}: a file was written")
  endif()
endforeach()
