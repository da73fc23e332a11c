# cmake -DGROFF=... -DSOURCE=... -DOUTPUT=... -P Typeset.cmake: the manual's PDF, same bytes every run.
set(ENV{SOURCE_DATE_EPOCH} 0)
execute_process(COMMAND "${GROFF}" -ms -Tpdf -dpaper=a4 -P-pa4 -k "${SOURCE}"
                OUTPUT_FILE "${OUTPUT}.part"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE "${OUTPUT}.part")
  message(FATAL_ERROR "groff failed (${result}) on ${SOURCE}")
endif()
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
