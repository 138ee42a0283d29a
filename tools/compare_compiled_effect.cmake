# Compiles SOURCE into OUTPUT with GENERATOR (run through EMULATOR, Wine, on Linux) and fails
# unless the bytes are those of the committed COMMITTED. Wine before 10 compiles no HLSL of this
# effect, so there the comparison is skipped, saying so.
if(EMULATOR)
  execute_process(COMMAND ${EMULATOR} --version OUTPUT_VARIABLE version
                  OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${EMULATOR} --version failed: ${result}")
  endif()
  string(REGEX MATCH "^wine-([0-9]+)" matched "${version}")
  if(matched AND CMAKE_MATCH_1 LESS 10)
    message("skipped: ${version} cannot compile the effect's shaders; Wine 10 checks the file")
    return()
  endif()
endif()
file(REMOVE ${OUTPUT})
execute_process(COMMAND ${EMULATOR} ${GENERATOR} ${SOURCE} ${OUTPUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the effect compiler failed: ${result}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${COMMITTED}
                RESULT_VARIABLE different)
if(NOT different EQUAL 0)
  message(FATAL_ERROR "${COMMITTED} differs from what ${SOURCE} compiles to (${OUTPUT}); "
                      "run scripts/make-compiled-effect.sh to make it again")
endif()
