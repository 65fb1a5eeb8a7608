# Shared build settings: warnings for our own targets and the test helpers.

# Warnings on and treated as errors in our code (not in generated moc files).
function(zandle_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Woverloaded-virtual -Wconversion -Wsign-conversion
    -Wno-sign-conversion -Werror)
endfunction()

# zandle_add_gtest(name SOURCES a.cpp b.cpp LIBS lib1 lib2)
# A GoogleTest executable registered with CTest under the label "unit".
function(zandle_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  zandle_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS unit)
endfunction()

# zandle_add_qtest(name SOURCES a.cpp LIBS lib1)
# A QtTest executable for windows, run on the offscreen platform.
function(zandle_add_qtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  zandle_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test Qt6::Widgets)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS window
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
