# Builds TARGET in BUILD_DIR and passes only when that fails because HEADER is not found: the
# include roots of the library TARGET links do not reach HEADER's folder.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET} --config ${CONFIG}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "${TARGET} compiled: its library reaches ${HEADER}, which it must not see")
endif()
string(REPLACE "." "\\." header_pattern "${HEADER}")
# GCC: "x.hpp: No such file", Clang: "'x.hpp' file not found", MSVC: "'x.hpp': No such file".
if(NOT output MATCHES "${header_pattern}[':]* *(No such file|file not found)")
  message(FATAL_ERROR "${TARGET} failed to build, but not for want of ${HEADER}:\n${output}")
endif()
message(STATUS "${TARGET} does not compile: ${HEADER} is out of its reach")
