# cmake -DSOURCE_DIR=<src> -DLAYERS_FILE=<file> -P check_layers.cmake
# Fails when a file under <src>/<folder>/ includes a header of a folder that <folder> does
# not declare as a dependency, when a relative include leaves the folders of <src>, when a
# folder of <src> declares no layer, or when declared dependencies form a cycle. There is
# no exception: dependencies run one way. An include counts in every spelling: quotes or
# angle brackets, blanks or tabs around "include", a plain name or a path relative to the
# including file. <file> holds one line per folder: folder=dependency,dependency,...

cmake_minimum_required(VERSION 3.25)

# Matches an include line and captures its opening delimiter and the name it includes.
set(include_line "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")

# The place <path> takes when <file> (relative to SOURCE_DIR) includes it, relative to
# SOURCE_DIR ("../" in front when outside it). The compiler looks a quoted name up beside
# the including file first, then, like an angle-bracket name, on the include path, where
# SOURCE_DIR stands (include/ beside it holds only the public headers). The first place
# that exists wins.
function(resolve_include file delimiter path result)
  if(IS_ABSOLUTE "${path}")
    cmake_path(RELATIVE_PATH path BASE_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE place)
    set(${result} "${place}" PARENT_SCOPE)
    return()
  endif()
  cmake_path(GET file PARENT_PATH beside)
  set(on_include_path "${path}")
  set(beside_file "${beside}/${path}")
  cmake_path(NORMAL_PATH on_include_path)
  cmake_path(NORMAL_PATH beside_file)
  set(places "${on_include_path}")
  if(delimiter STREQUAL "\"")
    list(PREPEND places "${beside_file}")
  endif()
  foreach(place IN LISTS places)
    if(EXISTS "${SOURCE_DIR}/${place}")
      set(${result} "${place}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  # None does: a generated, system or library header, or a fixture that plants only the
  # include. A path relative to the file is read from the file's place, a plain name from
  # the include path.
  spelled_by_place("${path}" by_place)
  if(by_place)
    list(GET places 0 place)
  else()
    set(place "${on_include_path}")
  endif()
  set(${result} "${place}" PARENT_SCOPE)
endfunction()

# True when <path> names a place rather than a header on the include path: absolute, or
# with a "." or ".." step. Such a path must land in a folder of src/: nothing there has a
# reason to reach other files by where they lie (public headers go by their plain name).
function(spelled_by_place path result)
  if(IS_ABSOLUTE "${path}" OR path MATCHES "(^|/)\\.\\.?(/|$)")
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

# The folder of src/ that <place> (from resolve_include) lies in, or "" when it lies in
# none: outside src/, at its top, or in a folder src/ does not have (openssl/ of
# <openssl/evp.h>).
function(folder_of place result)
  set(${result} "" PARENT_SCOPE)
  if(place MATCHES "^([^/]+)/" AND CMAKE_MATCH_1 IN_LIST src_folders)
    set(${result} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  endif()
endfunction()

# Reads the include <line> of <file> into include_path (the name as written),
# include_by_place (whether that name is spelled by place) and include_folder (the folder
# of src/ where it lands, or "").
function(read_include file line)
  string(REGEX MATCH "${include_line}" matched "${line}")
  set(path "${CMAKE_MATCH_2}")
  resolve_include("${file}" "${CMAKE_MATCH_1}" "${path}" place)
  folder_of("${place}" folder)
  spelled_by_place("${path}" by_place)
  set(include_path "${path}" PARENT_SCOPE)
  set(include_by_place "${by_place}" PARENT_SCOPE)
  set(include_folder "${folder}" PARENT_SCOPE)
endfunction()

# Every file under <folder> but its build script, whatever its suffix: headers, sources,
# X-macro tables and the templates configured into generated headers alike.
function(files_of folder result)
  file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*")
  list(FILTER files EXCLUDE REGEX "(^|/)CMakeLists\\.txt$")
  set(${result} "${files}" PARENT_SCOPE)
endfunction()

# Appends to `failures` what the includes of <file> in <folder> reach beyond the folders
# <folder> may include.
function(check_file folder file)
  file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "${include_line}")
  foreach(line IN LISTS lines)
    read_include("${file}" "${line}")
    set(target "${include_folder}")
    if(include_by_place AND target STREQUAL "")
      list(APPEND failures "src/${file} includes ${include_path}, which leaves the folders of src/")
    # Let through: a system or library header, the folder's own, a dependency.
    elseif(NOT (target STREQUAL "" OR target STREQUAL folder OR target IN_LIST deps_${folder}))
      list(APPEND failures "src/${file} includes ${include_path}, but ${folder} does not depend on ${target}")
    endif()
  endforeach()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

file(STRINGS "${LAYERS_FILE}" entries)
set(failures "")
set(folders "")
foreach(entry IN LISTS entries)
  string(REPLACE "=" ";" parts "${entry}")
  list(GET parts 0 folder)
  list(GET parts 1 deps)
  string(REPLACE "," ";" deps "${deps}")
  set(deps_${folder} "${deps}")
  list(APPEND folders ${folder})
endforeach()

file(GLOB children LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
set(src_folders "")
foreach(child IN LISTS children)
  if(IS_DIRECTORY "${SOURCE_DIR}/${child}")
    list(APPEND src_folders ${child})
    if(NOT child IN_LIST folders)
      list(APPEND failures "src/${child} declares no layer (korva_component or korva_layer)")
    endif()
  endif()
endforeach()

foreach(folder IN LISTS folders)
  files_of(${folder} files)
  foreach(file IN LISTS files)
    check_file(${folder} "${file}")
  endforeach()
endforeach()

# A folder must not reach itself through its dependencies.
foreach(folder IN LISTS folders)
  set(seen "")
  set(queue ${deps_${folder}})
  while(queue)
    list(POP_FRONT queue next)
    if(next STREQUAL folder)
      list(APPEND failures "the dependencies of ${folder} lead back to it")
      break()
    endif()
    if(NOT next IN_LIST seen)
      list(APPEND seen ${next})
      list(APPEND queue ${deps_${next}})
    endif()
  endwhile()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "layer check failed:\n  ${text}")
endif()
list(LENGTH folders count)
message(STATUS "layer check: ${count} folders, every include within its declared dependencies")
