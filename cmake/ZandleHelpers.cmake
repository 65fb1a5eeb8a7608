# Shared build settings: warnings for our own targets and the test helpers.

# Warnings on and treated as errors in our code (not in generated moc files).
function(zandle_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Woverloaded-virtual -Wconversion -Wsign-conversion
    -Wno-sign-conversion -Werror)
endfunction()

# One way to register a test of each kind. Every test program sees src/ and
# tests/ (so "support/fakedesktop.h" and the like), and each kind has its
# label: unit, window, x11, e2e.

# zandle_add_gtest(name SOURCES a.cpp LIBS lib1 [GUI])
# Pure logic: a GoogleTest program with no display ("unit"). GUI gives it a
# QApplication on the offscreen platform, for code that needs the clipboard
# or windows but no X server (handler tests against the fake desktop).
function(zandle_add_gtest name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  zandle_warnings(${name})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} zandle_gtest_guimain GTest::gtest)
    set_tests_properties(${name} PROPERTIES LABELS unit ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
    set_tests_properties(${name} PROPERTIES LABELS unit)
  endif()
endfunction()

# zandle_add_qtest(name SOURCES a.cpp LIBS lib1)
# Windows: a QtTest program on the offscreen platform ("window").
function(zandle_add_qtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  zandle_warnings(${name})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test Qt6::Widgets)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS window
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# zandle_add_session_test(name SOURCES a.cpp LIBS lib1 [LABEL x11] [WM_ONLY] [DEPENDS t...]
#                         [OPTIONS with-session.sh options...])
# A program run on a private X server and session bus that
# scripts/with-session.sh starts: as test <name> without a window manager and
# as <name>_wm under openbox (WM_ONLY: the latter alone).
function(zandle_add_session_test name)
  cmake_parse_arguments(ARG "WM_ONLY" "LABEL" "SOURCES;LIBS;DEPENDS;OPTIONS" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL x11)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  zandle_warnings(${name})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  if(ARG_DEPENDS)
    add_dependencies(${name} ${ARG_DEPENDS})
  endif()
  set(session ${PROJECT_SOURCE_DIR}/scripts/with-session.sh)
  set(tests ${name}_wm)
  add_test(NAME ${name}_wm COMMAND ${session} --wm ${ARG_OPTIONS} ${CMAKE_BINARY_DIR} $<TARGET_FILE:${name}>)
  if(NOT ARG_WM_ONLY)
    add_test(NAME ${name} COMMAND ${session} ${ARG_OPTIONS} ${CMAKE_BINARY_DIR} $<TARGET_FILE:${name}>)
    list(APPEND tests ${name})
  endif()
  # A whole session on a machine busy with other work can take minutes; the
  # bound only ends a test that hangs.
  set_tests_properties(${tests} PROPERTIES LABELS ${ARG_LABEL} TIMEOUT 600)
endfunction()

# Where the tests under X save their screenshots: build/screenshots of the
# checkout, whichever build folder the tests run from.
set(ZANDLE_SCREENSHOT_DIR "${PROJECT_SOURCE_DIR}/build/screenshots" CACHE PATH
  "Where the tests save their screenshots")

# zandle_add_e2e(name SOURCES a.cpp [LIBS lib1] [WM_ONLY])
# A whole flow ("e2e"): a GoogleTest program with the test support, run with
# the add-in and the development host built, as a session test. Its
# screenshots go to ZANDLE_SCREENSHOT_DIR.
function(zandle_add_e2e name)
  cmake_parse_arguments(ARG "WM_ONLY" "" "SOURCES;LIBS;OPTIONS" ${ARGN})
  set(tests ${name}_wm)
  set(wm_only)
  if(ARG_WM_ONLY)
    set(wm_only WM_ONLY)
  else()
    list(APPEND tests ${name})
  endif()
  zandle_add_session_test(${name} LABEL e2e ${wm_only} SOURCES ${ARG_SOURCES}
    LIBS zandle_testsupport ${ARG_LIBS} GTest::gtest DEPENDS zandle devhost OPTIONS ${ARG_OPTIONS})
  set_property(TEST ${tests} APPEND PROPERTY
    ENVIRONMENT "ZANDLE_SCREENSHOT_DIR=${ZANDLE_SCREENSHOT_DIR}")
endfunction()

# zandle_add_tool(name LOGIC a.cpp HANDLER b.cpp [LOGIC_LIBS ...] [LIBS ...])
# A tool in its own folder: zandle_<name>_logic holds its algorithm and links
# QtCore only (so its tests and fuzzers need no display); zandle_<name> holds
# its handler and windows on the shell. The program links every tool through
# zandle_tools; the tool's row in src/app/tooltable.cpp ties it to its button.
function(zandle_add_tool name)
  cmake_parse_arguments(ARG "" "" "LOGIC;HANDLER;LOGIC_LIBS;LIBS" ${ARGN})
  set(logic zandle_${name}_logic)
  add_library(${logic} STATIC ${ARG_LOGIC})
  target_include_directories(${logic} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${logic} PUBLIC zandle_core Qt6::Core ${ARG_LOGIC_LIBS})
  zandle_warnings(${logic})
  # The fuzz build takes the algorithms only.
  if(ZANDLE_FUZZ)
    return()
  endif()
  add_library(zandle_${name} STATIC ${ARG_HANDLER})
  target_link_libraries(zandle_${name} PUBLIC ${logic} zandle_shell ${ARG_LIBS})
  zandle_warnings(zandle_${name})
  target_link_libraries(zandle_tools INTERFACE zandle_${name})
endfunction()
