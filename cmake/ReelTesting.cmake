# reel_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable, run by ctest under the offscreen Qt platform.
# The shared test main creates a QApplication and points AppDir at a fresh
# temporary folder, so no test writes beside the build output.
function(reel_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} reel_testmain)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1;LC_ALL=C.UTF-8")
endfunction()

# reel_test_on_two_screens(<name>)
# Runs the test on two offscreen screens side by side: the primary one of
# 1600 x 1000 and, right of it, one of 800 x 600 (tests/support/TwoScreens.json),
# for the windows that must fit the screen they open on.
function(reel_test_on_two_screens name)
  if(TEST ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen:configfile=${PROJECT_SOURCE_DIR}/tests/support/TwoScreens.json;QTWEBENGINE_DISABLE_SANDBOX=1;LC_ALL=C.UTF-8")
  endif()
endfunction()

# reel_add_fuzzer(<name> SOURCES <files...> LIBS <targets...> CORPUS <dirs or files...>
#                 [OPTIONS <libFuzzer options...>] [ROUNDS <n>])
# A fuzz target defines LLVMFuzzerTestOneInput. With REELSTACKER_FUZZ (clang)
# it becomes a libFuzzer binary, and tools/fuzz.sh finds it through the two
# files written to <build>/fuzz/: its seeds (one path a line) and its extra
# libFuzzer options. Otherwise it is linked with a small driver that replays
# the seeds plus a few thousand mutated inputs, and runs as an ordinary ctest
# so the target keeps building and holding; ROUNDS lowers the number of
# mutated inputs for a target whose single run is slow.
function(reel_add_fuzzer name)
  cmake_parse_arguments(F "" "ROUNDS" "SOURCES;LIBS;CORPUS;OPTIONS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
  if(REELSTACKER_FUZZ)
    # The libraries are instrumented by cmake/ReelSanitize.cmake; only the
    # target itself gets the libFuzzer main.
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    list(JOIN F_CORPUS "\n" _seeds)
    list(JOIN F_OPTIONS " " _options)
    file(WRITE ${CMAKE_BINARY_DIR}/fuzz/${name}.seeds "${_seeds}\n")
    file(WRITE ${CMAKE_BINARY_DIR}/fuzz/${name}.options "${_options}\n")
  else()
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/FuzzDriver.cpp)
    add_test(NAME ${name} COMMAND ${name} ${F_CORPUS})
    set(_env "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
    if(F_ROUNDS)
      list(APPEND _env "FUZZ_ROUNDS=${F_ROUNDS}")
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT 300 ENVIRONMENT "${_env}")
  endif()
endfunction()

# reel_add_test_folder(<prefix> LIBS <targets...>)
# Every tst_<name>.cpp in the calling folder becomes the test <prefix>_<name>.
# Shared helper sources of the folder (no tst_ prefix) go into HELPERS.
function(reel_add_test_folder prefix)
  cmake_parse_arguments(F "" "" "LIBS;HELPERS" ${ARGN})
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(src ${_tests})
    get_filename_component(n ${src} NAME_WE)
    string(REGEX REPLACE "^tst_" "" n ${n})
    reel_add_test(${prefix}_${n} SOURCES ${src} ${F_HELPERS} LIBS ${F_LIBS})
  endforeach()
endfunction()

# reel_add_locale_cases(<test> [FILTER <gtest filter>])
# Runs the test (only the cases FILTER picks) once more under each locale a
# user may start the programs with, clearing the locale variables a case
# does not set. Lists in text order must come out the same under all of
# them: German where the system names no language, and German and English
# agree on umlauts and case.
set(REEL_LOCALE_CASES "LANG=C" "LANG=C.UTF-8" "LANG=POSIX" "LANG=de_DE.UTF-8" "LANG=en_US.UTF-8")
function(reel_add_locale_cases test)
  cmake_parse_arguments(L "" "FILTER" "" ${ARGN})
  set(_args)
  if(L_FILTER)
    set(_args --gtest_filter=${L_FILTER})
  endif()
  foreach(_vars ${REEL_LOCALE_CASES})
    string(REGEX REPLACE "[,=]" "_" _name "${_vars}")
    string(REPLACE "," ";" _env "${_vars}")
    add_test(NAME ${test}_${_name} COMMAND ${test} ${_args})
    set_tests_properties(${test}_${_name} PROPERTIES TIMEOUT 120 ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1;LC_ALL=;LC_COLLATE=;LC_MESSAGES=;LC_NUMERIC=;LANG=;${_env}")
  endforeach()
endfunction()
