# Helpers shared by every subsystem folder, so that each folder's CMakeLists.txt
# stays a list of its own files and the libraries it needs.

# vestro_add_library(<name> SOURCES <files...> [DEPS <targets...>] [RESOURCES <qrc...>])
function(vestro_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;RESOURCES" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES} ${ARG_RESOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC Qt6::Core ${ARG_DEPS})
endfunction()

# vestro_add_test(<name> SOURCES <files...> [DEPS <targets...>])
# Every test program shares one main() that starts a QApplication on the
# offscreen platform, so widgets can be built without a display.
function(vestro_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE vestro_testsupport ${ARG_DEPS} GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VESTRO_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
               TIMEOUT 300)
endfunction()

# vestro_add_layout_test(<name> SOURCES <files...> [DEPS <targets...>] [SCHERMI <WxH...>])
# A window test that runs once on each offscreen screen (tests/support/schermo-*.json):
# a 1366x768 and a 1920x1080 one unless SCHERMI names others; VESTRO_SCHERMO
# names the screen of the run, and each test's name ends with it.
function(vestro_add_layout_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;SCHERMI" ${ARGN})
  if(NOT ARG_SCHERMI)
    set(ARG_SCHERMI 1366x768 1920x1080)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE vestro_testsupport ${ARG_DEPS} GTest::gtest GTest::gmock)
  foreach(schermo ${ARG_SCHERMI})
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      TEST_SUFFIX ".${schermo}"
      PROPERTIES ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen:configfile=${PROJECT_SOURCE_DIR}/tests/support/schermo-${schermo}.json;VESTRO_SCHERMO=${schermo};VESTRO_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
                 TIMEOUT 300)
  endforeach()
endfunction()

# vestro_add_bench(<name> SOURCES <files...> [DEPS <targets...>])
function(vestro_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()

# Adds every direct subfolder of the current folder that has a CMakeLists.txt,
# so a subsystem joins the build by creating its folder.
function(vestro_add_subfolders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# The layers as the build links them: arrows run downwards only (the order
# tests/app/StrutturaTest.cpp checks on the include lines), and a logic
# library never links a window library, so that the logic builds and tests
# without a window. A window library is one with a source in a ui/ folder, or
# one named *_ui; the program itself (app) and the tests wire both and are
# not checked.
set(VESTRO_LAYERS platform=0 htmllabel=0 common=1 startup=2 tables=3 casefile=4 calculators=5 archive=5
    mainwindow=5 printouts=6 app=7)

# The top folder under src/ of a target and its layer (-1: none).
function(vestro_layer_of target folder_out layer_out)
  get_target_property(dir ${target} SOURCE_DIR)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/src ${dir})
  string(REGEX REPLACE "/.*" "" folder "${rel}")
  set(layer -1)
  foreach(pair ${VESTRO_LAYERS})
    if(pair MATCHES "^${folder}=([0-9]+)$")
      set(layer ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(${folder_out} ${folder} PARENT_SCOPE)
  set(${layer_out} ${layer} PARENT_SCOPE)
endfunction()
function(vestro_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    vestro_targets_below(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(vestro_is_window_library target out)
  set(window FALSE)
  if(target MATCHES "_ui$")
    set(window TRUE)
  else()
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    foreach(s ${sources})
      get_filename_component(path ${s} ABSOLUTE BASE_DIR ${dir})
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/src ${path})
      if(rel MATCHES "(^|/)ui/")
        set(window TRUE)
      endif()
    endforeach()
  endif()
  set(${out} ${window} PARENT_SCOPE)
endfunction()

function(vestro_check_layers)
  vestro_targets_below(${PROJECT_SOURCE_DIR}/src targets)
  set(faults "")
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    get_target_property(dir ${t} SOURCE_DIR)
    if(NOT type STREQUAL "STATIC_LIBRARY" OR dir MATCHES "/src/app($|/)")
      continue()
    endif()
    vestro_is_window_library(${t} window)
    vestro_layer_of(${t} folder layer)
    get_target_property(links ${t} LINK_LIBRARIES)
    foreach(l ${links})
      if(NOT TARGET ${l} OR NOT l MATCHES "^vestro_")
        continue()
      endif()
      vestro_is_window_library(${l} linked_window)
      if(NOT window AND linked_window)
        list(APPEND faults "${t} (logic) links ${l} (windows)")
      endif()
      vestro_layer_of(${l} linked_folder linked_layer)
      if(NOT linked_folder STREQUAL folder AND NOT linked_layer LESS layer)
        list(APPEND faults "${t} (${folder}) links ${l} (${linked_folder}), which is not below it")
      endif()
    endforeach()
  endforeach()
  if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "Libraries linked against the layers:\n  ${text}")
  endif()
endfunction()
