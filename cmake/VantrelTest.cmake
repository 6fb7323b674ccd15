# vantrel_add_test(NAME LAYER [SOURCES...])
#
# Builds tests/LAYER/NAME.cpp (and any further SOURCES) into the executable
# LAYER_NAME and registers it with CTest. The layer decides what it links and
# how it runs:
#   io, seq  GoogleTest over vantrel_io or seqcore, with coretest_support (no Qt)
#   map      GoogleTest over the map's layout (seqmap), no Qt
#   forms    GoogleTest with a QApplication, offscreen
#   app      Qt Test on the real windows with apptest_support, offscreen; one
#            CTest test per file
# The GoogleTest cases are registered one by one, named LAYER_NAME.Suite.Case
# (a table's rows by their number), so `ctest -R` can pick a single case. They are listed when ctest runs
# (PRE_TEST), not at build time, which keeps the sanitizer build quick.
include(GoogleTest)

function(vantrel_add_test name layer)
  set(target ${layer}_${name})
  add_executable(${target} ${CMAKE_CURRENT_SOURCE_DIR}/${layer}/${name}.cpp ${ARGN})
  target_link_libraries(${target} PRIVATE vantrel_warnings)

  if(layer STREQUAL "app")
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    target_link_libraries(${target} PRIVATE apptest_support)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    return()
  endif()

  if(layer STREQUAL "io")
    target_link_libraries(${target} PRIVATE vantrel_io coretest_support GTest::gtest GTest::gtest_main)
  elseif(layer STREQUAL "seq")
    target_link_libraries(${target} PRIVATE seqcore coretest_support GTest::gtest GTest::gtest_main)
  elseif(layer STREQUAL "map")
    target_link_libraries(${target} PRIVATE seqmap coretest_support GTest::gtest GTest::gtest_main)
  elseif(layer STREQUAL "forms")
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    target_link_libraries(${target} PRIVATE forms gtest_qt_main Qt6::Test)
  else()
    message(FATAL_ERROR "vantrel_add_test: unknown layer '${layer}' for ${name}")
  endif()
  gtest_discover_tests(${target}
    TEST_PREFIX "${target}."
    NO_PRETTY_VALUES
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
