# Build helpers: every layer is an object library made from the .cpp files of
# its folder, so the layers can grow independently while the shipped product
# stays one shared library.

set(VRK07_LAYERS "")
set(VRK07_WARNINGS -Wall -Wextra -Wpedantic)
if(VRK07_WERROR)
  list(APPEND VRK07_WARNINGS -Werror)
endif()

macro(vrk07_sanitize_and_coverage)
  if(VRK07_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
  endif()
  if(VRK07_BUILD_FUZZ)
    # The whole library is instrumented so the fuzzer sees its branches.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
  endif()
  if(VRK07_COVERAGE)
    add_compile_options(--coverage -O0)
    add_link_options(--coverage)
  endif()
endmacro()

# vrk07_layer(name folder DEPS lower... INTERNALS lower... PKGS imported-targets...)
# INTERNALS names the lower layers whose detail/ headers this one builds on
# (the window system on the drawing engine); the layer test enforces it.
function(vrk07_layer name folder)
  cmake_parse_arguments(L "" "" "DEPS;INTERNALS;PKGS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
  # The transitive closure of lower layers, lowest first, without duplicates.
  set(closure "")
  foreach(d IN LISTS L_DEPS)
    get_property(dc GLOBAL PROPERTY VRK07_CLOSURE_${d})
    list(APPEND closure ${dc} ${d})
  endforeach()
  list(REMOVE_DUPLICATES closure)
  set(pkgs ${L_PKGS})
  foreach(d IN LISTS closure)
    get_property(dp GLOBAL PROPERTY VRK07_PKGS_${d})
    list(APPEND pkgs ${dp})
  endforeach()
  list(REMOVE_DUPLICATES pkgs)
  set_property(GLOBAL PROPERTY VRK07_CLOSURE_${name} "${closure}")
  set_property(GLOBAL PROPERTY VRK07_PKGS_${name} "${pkgs}")
  set_property(GLOBAL PROPERTY VRK07_FOLDER_${name} "${folder}")
  set_property(GLOBAL PROPERTY VRK07_INTERNALS_${name} "${L_INTERNALS}")
  set_property(GLOBAL APPEND PROPERTY VRK07_ALL_LAYERS ${name})
  if(srcs)
    add_library(vrk07_${name} OBJECT ${srcs})
    target_include_directories(vrk07_${name} PUBLIC
      $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
    target_compile_options(vrk07_${name} PRIVATE ${VRK07_WARNINGS})
    target_compile_definitions(vrk07_${name} PRIVATE VRK07_BUILDING=1)
    # Only what the public headers mark VRK07_API leaves the shared library.
    set_target_properties(vrk07_${name} PROPERTIES
      CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    if(pkgs)
      target_link_libraries(vrk07_${name} PUBLIC ${pkgs})
    endif()
    set_property(GLOBAL PROPERTY VRK07_HAS_${name} TRUE)
    set_property(GLOBAL APPEND PROPERTY VRK07_BUILT_LAYERS ${name})
  endif()
endfunction()

# The object libraries a target needs to use the layer (itself and below).
function(vrk07_layer_objects out name)
  get_property(closure GLOBAL PROPERTY VRK07_CLOSURE_${name})
  set(libs "")
  foreach(d IN LISTS closure ITEMS ${name})
    get_property(has GLOBAL PROPERTY VRK07_HAS_${d})
    if(has)
      list(APPEND libs vrk07_${d})
    endif()
  endforeach()
  set(${out} ${libs} PARENT_SCOPE)
endfunction()

# The object files of every built layer and the packages they link, for the libraries made
# of all layers.
function(vrk07_all_objects out_objs out_pkgs)
  get_property(built GLOBAL PROPERTY VRK07_BUILT_LAYERS)
  set(objs "")
  set(pkgs "")
  foreach(l IN LISTS built)
    list(APPEND objs $<TARGET_OBJECTS:vrk07_${l}>)
    get_property(p GLOBAL PROPERTY VRK07_PKGS_${l})
    list(APPEND pkgs ${p})
  endforeach()
  list(REMOVE_DUPLICATES pkgs)
  set(${out_objs} ${objs} PARENT_SCOPE)
  set(${out_pkgs} ${pkgs} PARENT_SCOPE)
endfunction()

function(vrk07_shared_library)
  vrk07_all_objects(objs pkgs)
  add_library(vrk07 SHARED ${objs})
  add_library(vrk07::vrk07 ALIAS vrk07)
  set_target_properties(vrk07 PROPERTIES
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}
    EXPORT_NAME vrk07)
  target_include_directories(vrk07 PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_link_libraries(vrk07 PRIVATE ${pkgs})
  # The public headers use C++20 (concepts, requires clauses): programs that
  # link the package compile as C++20 whatever their compiler defaults to.
  target_compile_features(vrk07 INTERFACE cxx_std_20)
endfunction()

# Everything that links the whole library in-tree (examples, host programs).
function(vrk07_link_all target)
  get_property(built GLOBAL PROPERTY VRK07_BUILT_LAYERS)
  foreach(l IN LISTS built)
    target_link_libraries(${target} PRIVATE vrk07_${l})
  endforeach()
endfunction()

function(vrk07_layer_tests)
  get_property(built GLOBAL PROPERTY VRK07_BUILT_LAYERS)
  foreach(l IN LISTS built)
    get_property(folder GLOBAL PROPERTY VRK07_FOLDER_${l})
    string(REGEX REPLACE "^vrk07/" "" sub "${folder}")
    file(GLOB_RECURSE tsrcs CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${sub}/*.cpp")
    if(tsrcs)
      add_executable(test_${l} ${tsrcs})
      vrk07_layer_objects(objs ${l})
      target_link_libraries(test_${l} PRIVATE ${objs} GTest::gtest GTest::gmock GTest::gtest_main)
      target_include_directories(test_${l} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
      target_compile_options(test_${l} PRIVATE ${VRK07_WARNINGS})
      target_compile_definitions(test_${l} PRIVATE
        VRK07_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        VRK07_BINARY_DIR="${PROJECT_BINARY_DIR}")
      gtest_discover_tests(test_${l} TEST_PREFIX "${l}." DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS ${l})
    endif()
  endforeach()
endfunction()

# vrk07_examples(kinds...): the programs of examples/ and of apps/.
function(vrk07_examples)
  foreach(kind IN LISTS ARGN)
    file(GLOB dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${kind}/*")
    foreach(d IN LISTS dirs)
      if(IS_DIRECTORY ${d})
        get_filename_component(name ${d} NAME)
        file(GLOB_RECURSE esrcs CONFIGURE_DEPENDS "${d}/*.cpp")
        if(esrcs)
          add_executable(${name} ${esrcs})
          vrk07_link_all(${name})
          target_compile_options(${name} PRIVATE ${VRK07_WARNINGS})
          if(kind STREQUAL "apps")
            install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
          endif()
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()

function(vrk07_benchmarks)
  get_property(built GLOBAL PROPERTY VRK07_BUILT_LAYERS)
  foreach(l IN LISTS built)
    file(GLOB_RECURSE bsrcs CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/bench/${l}/*.cpp")
    if(bsrcs)
      add_executable(bench_${l} ${bsrcs})
      vrk07_layer_objects(objs ${l})
      target_link_libraries(bench_${l} PRIVATE ${objs} benchmark::benchmark benchmark::benchmark_main)
      target_compile_options(bench_${l} PRIVATE ${VRK07_WARNINGS})
    endif()
  endforeach()
endfunction()

function(vrk07_fuzzers)
  file(GLOB fsrcs CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/fuzz/*_fuzz.cpp")
  foreach(f IN LISTS fsrcs)
    get_filename_component(name ${f} NAME_WE)
    add_executable(${name} ${f})
    vrk07_link_all(${name})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  endforeach()
endfunction()

function(vrk07_install)
  include(CMakePackageConfigHelpers)
  install(TARGETS vrk07 EXPORT vrk07Targets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/vrk07/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vrk07
    FILES_MATCHING PATTERN "*.h"
    # The engine's own machinery is not part of the interface.
    PATTERN "detail" EXCLUDE)
  install(EXPORT vrk07Targets NAMESPACE vrk07:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/vrk07)
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/vrk07Config.cmake.in
    ${PROJECT_BINARY_DIR}/vrk07Config.cmake
    INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/vrk07)
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/vrk07ConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/vrk07Config.cmake ${PROJECT_BINARY_DIR}/vrk07ConfigVersion.cmake
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/vrk07)
  # The .pc file finds the prefix from where it lies (a relocatable package).
  file(RELATIVE_PATH VRK07_PC_TO_PREFIX "/p/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/p")
  string(REGEX REPLACE "/$" "" VRK07_PC_TO_PREFIX "${VRK07_PC_TO_PREFIX}")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/vrk07.pc.in ${PROJECT_BINARY_DIR}/vrk07.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/vrk07.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endfunction()

# The layer table and the test that checks every include of the tree against it.
function(vrk07_layer_rule_test)
  get_property(all GLOBAL PROPERTY VRK07_ALL_LAYERS)
  set(table "set(VRK07_LAYER_NAMES ${all})\n")
  foreach(l IN LISTS all)
    get_property(folder GLOBAL PROPERTY VRK07_FOLDER_${l})
    get_property(closure GLOBAL PROPERTY VRK07_CLOSURE_${l})
    get_property(internals GLOBAL PROPERTY VRK07_INTERNALS_${l})
    string(APPEND table "set(VRK07_LAYER_FOLDER_${l} ${folder})\n")
    string(APPEND table "set(VRK07_LAYER_DEPS_${l} ${closure})\n")
    string(APPEND table "set(VRK07_LAYER_INTERNALS_${l} ${internals})\n")
  endforeach()
  file(WRITE ${PROJECT_BINARY_DIR}/vrk07_layers.cmake "${table}")
  add_test(NAME layers.includes
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
      -DLAYER_TABLE=${PROJECT_BINARY_DIR}/vrk07_layers.cmake
      -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake)
  set_tests_properties(layers.includes PROPERTIES LABELS layers)
  # The check itself, on a small tree with one fault of each kind.
  set(fixture ${PROJECT_SOURCE_DIR}/tests/layers)
  add_test(NAME layers.check_finds_faults
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${fixture} -DLAYER_TABLE=${fixture}/layers.cmake
      -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake)
  string(CONCAT faults "5 include\\(s\\) break the layer rule:"
    ".*High.cpp includes vrk07/side/Side.h: high does not depend on side"
    ".*High.cpp includes vrk07/low/detail/Engine.h: the internals of low are not for high"
    ".*Low.cpp includes vrk07/high/High.h: low does not depend on high"
    ".*Side.cpp includes vrk07/stray/Stray.h, which belongs to no layer"
    ".*Side.h includes <cairo.h>: only gdi uses that back end")
  set_tests_properties(layers.check_finds_faults PROPERTIES LABELS layers
    PASS_REGULAR_EXPRESSION "${faults}")
endfunction()

# A static archive of the same objects (not installed) and an outside program linked against
# it that shows a message box headless: the window system's set-up must not depend on static
# initialisers, which a static link may drop.
function(vrk07_static_check)
  vrk07_all_objects(objs pkgs)
  add_library(vrk07_static STATIC ${objs})
  target_include_directories(vrk07_static PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_definitions(vrk07_static INTERFACE VRK07_STATIC=1)
  target_link_libraries(vrk07_static PUBLIC ${pkgs})
  add_executable(static_consumer ${PROJECT_SOURCE_DIR}/tests/static/consumer.cpp)
  target_link_libraries(static_consumer PRIVATE vrk07_static)
  add_test(NAME static.message_box COMMAND static_consumer)
  set_tests_properties(static.message_box PROPERTIES LABELS install
    ENVIRONMENT "VRK07_SCREEN=headless" PASS_REGULAR_EXPRESSION "answer=7")
endfunction()
