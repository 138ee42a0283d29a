# Writes a desktop entry that starts PROGRAM in FOLDER, as the install writes Exec= and Path=:
# cmake -DPROGRAM=... -DFOLDER=... -DENTRY=... -P write_entry.cmake
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/desktop_entry.cmake")
rollwisp_desktop_exec("${PROGRAM}" exec)
rollwisp_desktop_string("${FOLDER}" path)
file(WRITE "${ENTRY}" "[Desktop Entry]\nType=Application\nName=Rollwisp\nExec=${exec}\n"
                      "Path=${path}\nTerminal=false\n")
