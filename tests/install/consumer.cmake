# Script run by ctest: install into a scratch prefix, check what the shared
# library exports, then build the consumer both ways with the compiler's own
# default language standard and run it as a user would, with no
# LD_LIBRARY_PATH: the loader must find the library through the rpath.
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "command failed (${rc}): ${ARGN}\n${out}\n${err}")
  endif()
endfunction()

# Runs a program with the loader's search path as a fresh shell has it.
function(run_plain)
  run(${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH ${ARGN})
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

# 0. The library exports its public interface only: every exported name is
#    declared by an installed header. Internal machinery (the drawing engine,
#    the window manager) would show up here with names no installed header has.
file(GLOB_RECURSE libs ${prefix}/lib*/libvrk07.so)
list(GET libs 0 lib)
execute_process(COMMAND nm -D --defined-only -C ${lib} RESULT_VARIABLE rc OUTPUT_VARIABLE syms)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${lib}")
endif()
file(GLOB_RECURSE headers ${prefix}/include/vrk07/*.h)
set(text "")
foreach(h IN LISTS headers)
  file(READ ${h} t)
  string(APPEND text "${t}\n")
endforeach()
string(REPLACE "\n" ";" lines "${syms}")
set(names "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^[0-9a-f]+ [A-Za-z] " "" s "${line}")
  string(REGEX REPLACE "^((typeinfo name|typeinfo|vtable|VTT|guard variable|construction vtable) for |(non-)?virtual thunk to )" "" s "${s}")
  # Outside the library's names: the standard library's instantiations, linker symbols.
  if(s STREQUAL "" OR s MATCHES "^(std::|__gnu_cxx::|_edata|_end|__bss_start|_init|_fini|operator (new|delete))")
    continue()
  endif()
  # Function templates come with their return type first.
  string(REGEX REPLACE "^[^(< ]+ " "" s "${s}")
  string(REGEX REPLACE "[(<].*" "" s "${s}")
  string(REGEX REPLACE "\\[abi:[^]]*\\]" "" s "${s}")
  # The name after the namespaces (vrk::ui::testing::InputDriver: InputDriver).
  if(s MATCHES "^vrk::([a-z_]+::)+([A-Za-z_][A-Za-z_0-9]*)")
    set(name ${CMAKE_MATCH_2})
  elseif(s MATCHES "^(operator.*)$")
    continue() # free operators are checked through their classes' headers
  elseif(s MATCHES "^([A-Za-z_][A-Za-z_0-9]*)")
    set(name ${CMAKE_MATCH_1})
  else()
    list(APPEND names "?${s}")
    continue()
  endif()
  list(APPEND names ${name})
endforeach()
list(REMOVE_DUPLICATES names)
set(undeclared "")
foreach(n IN LISTS names)
  # A class defined (not just named) or a function declared in an installed header.
  if(NOT n MATCHES "^\\?")
    string(REGEX MATCH "(class|struct)( VRK07_API)? ${n}( final)?[ \n]*[:{]|[ *&]${n}\\(" hit "${text}")
  else()
    set(hit "")
  endif()
  if(NOT hit)
    list(APPEND undeclared ${n})
  endif()
endforeach()
list(LENGTH names exported)
if(undeclared)
  string(REPLACE ";" "\n  " undeclared "${undeclared}")
  message(FATAL_ERROR "libvrk07 exports names no installed header declares:\n  ${undeclared}")
endif()
message(STATUS "libvrk07 exports ${exported} names, each declared by an installed header")

# 1. find_package
run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/cmake-build -G Ninja
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=Release)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/cmake-build)
run_plain(${WORK_DIR}/cmake-build/consumer ${WORK_DIR}/cmake.png)

# 2. pkg-config, as the README gives it
file(GLOB pcdirs ${prefix}/lib*/pkgconfig ${prefix}/lib/*/pkgconfig)
string(REPLACE ";" ":" pcpath "${pcdirs}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${pcpath}
                  pkg-config --cflags --libs vrk07
                RESULT_VARIABLE rc OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pkg-config does not know vrk07")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
run(c++ -o ${WORK_DIR}/consumer-pc ${CONSUMER_DIR}/main.cpp ${flags})
run_plain(${WORK_DIR}/consumer-pc ${WORK_DIR}/pc.png)

# 3. The README's first program, built with the README's pkg-config command.
file(READ ${README} readme)
string(REGEX MATCH "```cpp\n#include <vrk07/vrk07.h>\n\nint main\\(\\)[^`]*```" first "${readme}")
if(NOT first)
  message(FATAL_ERROR "README.md has no first program (a cpp block starting with the umbrella)")
endif()
string(REGEX REPLACE "^```cpp\n" "" first "${first}")
string(REGEX REPLACE "```$" "" first "${first}")
file(WRITE ${WORK_DIR}/readme/main.cpp "${first}")
run(c++ -o ${WORK_DIR}/readme/myapp ${WORK_DIR}/readme/main.cpp ${flags})
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH ${WORK_DIR}/readme/myapp
                WORKING_DIRECTORY ${WORK_DIR}/readme RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK_DIR}/readme/chart.png)
  message(FATAL_ERROR "the README's first program failed (${rc}) or wrote no chart.png")
endif()
