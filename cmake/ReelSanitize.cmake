# Sanitizer and fuzzing flags for the whole tree.
#
# REELSTACKER_SANITIZE builds every library, program, test and plugin with
# AddressSanitizer and UndefinedBehaviorSanitizer (GCC or clang). Use its own
# build folder: the objects do not mix with an ordinary build.
#
# REELSTACKER_FUZZ (clang only) adds coverage instrumentation for libFuzzer to
# every object, so that a fuzz target learns from the code of the libraries it
# drives and not only from its own file; reel_add_fuzzer links the libFuzzer
# main into the fuzz targets alone. UBSan findings abort there, so that
# libFuzzer records them as crashes.
if(NOT REELSTACKER_SANITIZE AND NOT REELSTACKER_FUZZ)
  return()
endif()
if(REELSTACKER_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "REELSTACKER_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang)")
endif()

set(_reel_sanitizers address,undefined)
add_compile_options(-fno-omit-frame-pointer)
if(REELSTACKER_FUZZ)
  add_compile_options(-fsanitize=${_reel_sanitizers},fuzzer-no-link -fno-sanitize-recover=undefined)
else()
  add_compile_options(-fsanitize=${_reel_sanitizers})
endif()
# Executables, shared libraries and run-time plugins alike.
add_link_options(-fsanitize=${_reel_sanitizers})
