# Regenerates the lag step response into OUTPUT with TOOL and draws it with GNUPLOT and SCRIPT;
# fails unless the CSV and the PNG have the same bytes as their committed copies under COMMITTED.
if(NOT GNUPLOT)
  message(FATAL_ERROR "gnuplot not found; scripts/install-deps.sh installs it")
endif()
file(REMOVE_RECURSE ${OUTPUT})
file(MAKE_DIRECTORY ${OUTPUT})
execute_process(COMMAND ${TOOL} ${OUTPUT}/lag_step_response.csv RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "step response tool failed: ${result}")
endif()
execute_process(
  COMMAND ${GNUPLOT} -e "csv='${OUTPUT}/lag_step_response.csv'; png='${OUTPUT}/lag_step_response.png'"
          ${SCRIPT}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "gnuplot failed: ${result}")
endif()
foreach(file lag_step_response.csv lag_step_response.png)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT}/${file} ${COMMITTED}/${file}
                  RESULT_VARIABLE different)
  if(NOT different EQUAL 0)
    message(FATAL_ERROR "docs/${file} differs from the regenerated one; run scripts/make-lag-plot.sh")
  endif()
endforeach()
