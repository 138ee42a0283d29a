# Values of the desktop entry as desktop environments read them (the freedesktop.org Desktop
# Entry format), for install paths that may hold almost any character. Written unquoted, a prefix
# with a space made launchers run its first word as the program.

# Stops the install when path holds what no value of a desktop entry can: a control character
# (a line end would end the value).
function(rollwisp_desktop_path_check path)
  set(codes 127)
  foreach(code RANGE 1 31)
    list(APPEND codes ${code})
  endforeach()
  foreach(code IN LISTS codes)
    string(ASCII ${code} control)
    string(FIND "${path}" "${control}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "A desktop entry cannot name a path with a control character (code "
                          "${code}): ${path}")
    endif()
  endforeach()
endfunction()

# A value of type string: a backslash is written as two. (A leading space would be written \s,
# but the values here are absolute paths or quoted ones.)
function(rollwisp_desktop_string value out)
  rollwisp_desktop_path_check("${value}")
  string(REPLACE "\\" "\\\\" escaped "${value}")
  set(${out} "${escaped}" PARENT_SCOPE)
endfunction()

# Exec=: the program as one argument. One holding a reserved character is quoted, with ", `, $
# and \ escaped inside the quotes; then the whole is escaped as a string value, which launchers
# read before the quoting. A % would start a field code, and launchers (GLib's, dex) do not take
# the doubled %% the format asks for in a program's path, so a path with one is refused.
function(rollwisp_desktop_exec program out)
  rollwisp_desktop_path_check("${program}")
  string(FIND "${program}" "%" percent)
  if(NOT percent EQUAL -1)
    message(FATAL_ERROR "A desktop entry cannot start a program whose path holds '%', which "
                        "launchers read as a field code: ${program}")
  endif()
  set(argument "${program}")
  set(reserved " \t\"'\\\\><~|&;$*?#()`")
  string(REGEX MATCH "[${reserved}]" found "${argument}")
  if(NOT found STREQUAL "")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" argument "${argument}")
    set(argument "\"${argument}\"")
  endif()
  rollwisp_desktop_string("${argument}" escaped)
  set(${out} "${escaped}" PARENT_SCOPE)
endfunction()
