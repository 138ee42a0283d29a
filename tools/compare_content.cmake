# Regenerates the content into OUTPUT with GENERATOR and fails unless every file has the same
# bytes as its committed copy under COMMITTED.
file(REMOVE_RECURSE ${OUTPUT})
execute_process(COMMAND ${GENERATOR} ${OUTPUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "content generator failed: ${result}")
endif()
foreach(file Models/ball.x Textures/ball_decal_map.dds Textures/floor_decal_map.dds)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT}/${file} ${COMMITTED}/${file}
                  RESULT_VARIABLE different)
  if(NOT different EQUAL 0)
    message(FATAL_ERROR "${file} differs from the committed copy; run scripts/make-content.sh")
  endif()
endforeach()
