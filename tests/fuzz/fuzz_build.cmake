# Initial cache of a fuzz build: cmake -S . -B build-fuzz -C tests/fuzz/fuzz_build.cmake
# clang (unless CC/CXX name another one), the libFuzzer target, and every object built
# with coverage for the fuzzer plus ASan and UBSan, UBSan stopping at its first report.
if(NOT DEFINED ENV{CC})
  set(CMAKE_C_COMPILER clang CACHE STRING "")
endif()
if(NOT DEFINED ENV{CXX})
  set(CMAKE_CXX_COMPILER clang++ CACHE STRING "")
endif()
set(KORVA_FUZZ ON CACHE BOOL "")
set(KORVA_BUILD_BENCH OFF CACHE BOOL "")
set(fuzz_flags "-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer")
set(CMAKE_C_FLAGS "${fuzz_flags}" CACHE STRING "")
set(CMAKE_CXX_FLAGS "${fuzz_flags}" CACHE STRING "")
