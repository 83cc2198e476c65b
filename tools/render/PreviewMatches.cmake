# brushmote-render --preview CATALOG NAME gives the same PNG, byte for byte, as a script of the
# entry's settings ("preset CATALOG NAME") followed by resources/preview.txt, for each name.
# -DPROGRAM, -DCATALOG, -DPREVIEW (preview.txt), -DNAMES (a list), -DWORK (a scratch folder).
file(MAKE_DIRECTORY ${WORK})
file(READ ${PREVIEW} stroke)
set(index 0)
foreach(name IN LISTS NAMES)
  math(EXPR index "${index} + 1")
  file(WRITE ${WORK}/script-${index}.txt "preset ${CATALOG} ${name}\n${stroke}")
  execute_process(COMMAND ${PROGRAM} --preview ${CATALOG} ${name} ${WORK}/preview-${index}.png
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0 OR NOT out MATCHES "200 x 56")
    message(FATAL_ERROR "--preview \"${name}\": exit ${code}: ${out}${err}")
  endif()
  execute_process(COMMAND ${PROGRAM} ${WORK}/script-${index}.txt ${WORK}/script-${index}.png
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "script of \"${name}\": exit ${code}: ${out}${err}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/preview-${index}.png
                          ${WORK}/script-${index}.png RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "\"${name}\": --preview differs from its script")
  endif()
  message(STATUS "\"${name}\": the same strip")
endforeach()
