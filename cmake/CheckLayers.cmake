# Reads every #include under SOURCE_DIR/vrk07 and fails on one that breaks the
# layer rule declared by the vrk07_layer lines (written to LAYER_TABLE):
#  - a file may include headers of its own layer and of the layers it depends
#    on (directly or through them), never of a layer above or beside it;
#  - a layer's detail/ headers are its own machinery: other layers include
#    them only where their vrk07_layer line names that layer under INTERNALS;
#  - the back ends' headers belong to one layer each (cairo, FreeType,
#    fontconfig and libdeflate to gdi, SDL to display).
#
#   cmake -DSOURCE_DIR=<tree> -DLAYER_TABLE=<file> -P CheckLayers.cmake
cmake_minimum_required(VERSION 3.25)
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
include(${LAYER_TABLE})

# The layer that holds a path (the longest folder that contains it), or "".
function(layer_of path out)
  set(best "")
  set(bestlen 0)
  foreach(l IN LISTS VRK07_LAYER_NAMES)
    set(folder "${VRK07_LAYER_FOLDER_${l}}/")
    string(LENGTH "${folder}" len)
    string(FIND "${path}" "${folder}" at)
    if(at EQUAL 0 AND len GREATER bestlen)
      set(best ${l})
      set(bestlen ${len})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

set(backend_cairo gdi)
set(backend_ft2build gdi)
set(backend_freetype gdi)
set(backend_fontconfig gdi)
set(backend_libdeflate gdi)
set(backend_SDL display)

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/vrk07/*.h ${SOURCE_DIR}/vrk07/*.cpp)
list(SORT files)
set(errors "")
set(checked 0)
foreach(f IN LISTS files)
  layer_of(${f} from)
  if(from STREQUAL "")
    continue() # the umbrella header and files outside every layer
  endif()
  get_filename_component(dir ${f} DIRECTORY)
  file(STRINGS ${SOURCE_DIR}/${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(inc IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" target "${inc}")
    string(REGEX MATCH "^[ \t]*#[ \t]*include[ \t]*\"" quoted "${inc}")
    if(quoted)
      get_filename_component(target "${SOURCE_DIR}/${dir}/${target}" ABSOLUTE)
      file(RELATIVE_PATH target ${SOURCE_DIR} ${target})
    endif()
    math(EXPR checked "${checked} + 1")
    if(target MATCHES "^vrk07/")
      layer_of(${target} to)
      if(to STREQUAL "")
        list(APPEND errors "${f} includes ${target}, which belongs to no layer")
        continue()
      endif()
      if(NOT to STREQUAL from AND NOT to IN_LIST VRK07_LAYER_DEPS_${from})
        list(APPEND errors "${f} includes ${target}: ${from} does not depend on ${to}")
      elseif(NOT to STREQUAL from AND target MATCHES "/detail/"
             AND NOT to IN_LIST VRK07_LAYER_INTERNALS_${from})
        list(APPEND errors "${f} includes ${target}: the internals of ${to} are not for ${from}")
      endif()
    else()
      string(REGEX MATCH "^[A-Za-z0-9_]+" stem "${target}")
      string(REGEX REPLACE "-.*" "" stem "${stem}")
      if(DEFINED backend_${stem} AND NOT from STREQUAL "${backend_${stem}}")
        list(APPEND errors "${f} includes <${target}>: only ${backend_${stem}} uses that back end")
      endif()
    endif()
  endforeach()
endforeach()

if(errors)
  list(LENGTH errors n)
  string(REPLACE ";" "\n  " errors "${errors}")
  message(FATAL_ERROR "${n} include(s) break the layer rule:\n  ${errors}")
endif()
message(STATUS "layer rule holds for ${checked} includes")
