# Shared build settings: warnings, sanitizers and the component helper.

add_compile_options(-Wall -Wextra)
# OpenSSL 3 libcrypto stands in for 1.1.1: keep the 1.1.1 calls without deprecation noise.
add_compile_definitions(OPENSSL_API_COMPAT=10101)

if(KORVA_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  # GCC's flow analysis misreads the instrumented std::regex of libstdc++ as uninitialised.
  add_compile_options($<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
  add_link_options(-fsanitize=address,undefined)
elseif(KORVA_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT KORVA_SANITIZE STREQUAL "")
  message(FATAL_ERROR "KORVA_SANITIZE must be empty, 'address' or 'thread'")
endif()

set(KORVA_COMPONENTS "" CACHE INTERNAL "object libraries that make up the deliverables")
set(KORVA_LAYERS "" CACHE INTERNAL "one entry per folder of src/: folder=dependencies")

# Records which folders of src/ the files of `folder` may include: its own and the folders
# of DEPS (component names korva_<folder>). tests/layers checks every include.
function(korva_layer folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  set(deps "")
  foreach(dep IN LISTS ARG_DEPS)
    string(REGEX REPLACE "^korva_" "" dep "${dep}")
    list(APPEND deps ${dep})
  endforeach()
  list(JOIN deps "," deps)
  set(KORVA_LAYERS ${KORVA_LAYERS} "${folder}=${deps}" CACHE INTERNAL "")
endfunction()

# korva_component(<name> SOURCES ... [DEPS ...]): one subsystem of src/<folder>
# (name korva_<folder>) as an object library. Every component is compiled once and linked
# into both deliverables and into the tests. A folder without sources (headers only)
# declares its layer alone.
function(korva_component name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  string(REGEX REPLACE "^korva_" "" folder "${name}")
  korva_layer(${folder} DEPS ${ARG_DEPS})
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_library(${name} OBJECT ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC PkgConfig::APR OpenSSL::Crypto Threads::Threads)
  set(KORVA_COMPONENTS ${KORVA_COMPONENTS} ${name} CACHE INTERNAL "")
endfunction()
