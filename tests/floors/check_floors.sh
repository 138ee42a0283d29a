#!/usr/bin/env bash
# Fails when an #include under SRC_DIR runs up or across the floors, naming the file and line.
# Quoted includes are all checked; one in angle brackets only when it names a core folder.
#
#   check_floors.sh SRC_DIR FLOOR...
#
# Each FLOOR is a space-separated list of the folders under SRC_DIR on that floor, bottom floor
# first (CMakeLists.txt passes ROLLWISP_FLOORS, then ROLLWISP_PLATFORM_FLOORS). A backend's folder
# is named platform/<backend> there, and its headers are included as "<backend>/<file>". A file
# may include its own folder's headers (by bare name or "<folder>/<file>") and those of folders on
# lower floors, nothing else; and of a backend's files only its main.cpp may include the top floor
# of the core (the shell, which it hands its services): the rest stand beside the shell, never
# calling up into it.
set -euo pipefail

if (($# < 2)); then
  echo "usage: $0 SRC_DIR FLOOR..." >&2
  exit 2
fi
src=${1%/}
shift

find "$src" -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' \) | LC_ALL=C sort |
  awk -v src="$src" -v floorList="$(printf '%s|' "$@")" '
function describeFloors(    i, text) {
  text = "Floors, bottom up; an include may name its own folder or one on a lower floor:\n"
  for (i = floorCount - 1; i >= 0; --i) {
    text = text sprintf("  %d  %s\n", i, floorNames[i])
  }
  return text
}

# The folder that an include names by its first component: a core folder or a backend.
function folderNamed(first) {
  if (!(first in floorOf) && (("platform/" first) in floorOf)) {
    return "platform/" first
  }
  return first
}

function complain(file, lineNumber, message) {
  printf "%s:%d: %s\n", file, lineNumber, message
  ++violations
}

BEGIN {
  floorCount = split(floorList, floors, "|") - 1
  shellFloor = -1
  for (i = 1; i <= floorCount; ++i) {
    n = split(floors[i], folders, " ")
    floorNames[i - 1] = ""
    for (j = 1; j <= n; ++j) {
      floorOf[folders[j]] = i - 1
      floorNames[i - 1] = floorNames[i - 1] (j > 1 ? ", " : "") folders[j]
      if (folders[j] !~ /^platform\//) {
        shellFloor = i - 1
      }
    }
  }
}

{
  file = $0
  relative = substr(file, length(src) + 2)
  prefix = ""
  if (relative ~ /^platform\//) {
    prefix = "platform/"
    relative = substr(relative, length(prefix) + 1)
  }
  if (relative !~ /\//) {
    complain(file, 1, "this file sits in no folder, so it stands on no floor; move it into one.")
    next
  }
  folder = prefix substr(relative, 1, index(relative, "/") - 1)
  if (folder in floorOf) {
    floor = floorOf[folder]
  } else {
    complain(file, 1, "folder \"" folder "\" stands on no floor; add it to ROLLWISP_FLOORS " \
             "(or ROLLWISP_PLATFORM_FLOORS) in CMakeLists.txt.")
    next
  }
  ++files
  lineNumber = 0
  while ((getline line < file) > 0) {
    ++lineNumber
    if (line !~ /^[ \t]*#[ \t]*include[ \t]*["<]/) {
      continue
    }
    angled = line ~ /^[ \t]*#[ \t]*include[ \t]*</
    included = line
    sub(/^[^"<]*["<]/, "", included)
    sub(/[">].*$/, "", included)
    first = included ~ /\// ? substr(included, 1, index(included, "/") - 1) : ""
    # In angle brackets only a header of a core folder is ours; the rest come from the system
    # and the libraries.
    if (angled && !(first in floorOf)) {
      continue
    }
    target = first == "" ? "" : folderNamed(first)
    ++includes
    # A bare name is found beside the including file, in its own folder.
    if (target == "") {
      target = folder
    }
    if (target == folder) {
      continue
    }
    if (prefix != "" && target in floorOf && floorOf[target] == shellFloor &&
        file !~ /\/main\.cpp$/) {
      complain(file, lineNumber, folder " includes \"" included "\" from " target ", the shell: " \
               "only the main.cpp of a backend may, to hand the shell its services.")
      continue
    }
    if (target in floorOf && floorOf[target] < floor) {
      continue
    }
    if (target in floorOf && floorOf[target] == floor) {
      complain(file, lineNumber, folder " includes \"" included "\" across its floor: " folder \
               " and " target " both stand on floor " floor " and neither may include the other.")
    } else if (target in floorOf) {
      complain(file, lineNumber, folder " (floor " floor ") includes \"" included "\" from " \
               target ", a floor above it (floor " floorOf[target] ").")
    } else {
      complain(file, lineNumber, folder " (floor " floor ") includes \"" included "\", which " \
               "is on no floor below it.")
    }
  }
  close(file)
}

END {
  if (files == 0 && violations == 0) {
    print "no C++ sources under " src > "/dev/stderr"
    exit 1
  }
  if (violations > 0) {
    printf "\n%s", describeFloors()
    print "Move what both files need down to a floor that both stand on, or pass it in as a " \
          "parameter (docs/layers.md)."
    exit 1
  }
  printf "%d includes in %d files all point down the floors.\n", includes, files
}'
