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

# vestro_add_layout_test(<name> SOURCES <files...> [DEPS <targets...>])
# A window test that runs twice, on a 1366x768 and on a 1920x1080 offscreen
# screen (tests/support/schermo-*.json); VESTRO_SCHERMO names the screen of
# the run, and each test's name ends with it.
function(vestro_add_layout_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE vestro_testsupport ${ARG_DEPS} GTest::gtest GTest::gmock)
  foreach(schermo 1366x768 1920x1080)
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
