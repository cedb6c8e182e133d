# Shared build settings: warnings, sanitizers and the component helper.

add_compile_options(-Wall -Wextra)
# OpenSSL 3 libcrypto stands in for 1.1.1: keep the 1.1.1 calls without deprecation noise.
add_compile_definitions(OPENSSL_API_COMPAT=10101)

if(KORVA_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(KORVA_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT KORVA_SANITIZE STREQUAL "")
  message(FATAL_ERROR "KORVA_SANITIZE must be empty, 'address' or 'thread'")
endif()

set(KORVA_COMPONENTS "" CACHE INTERNAL "object libraries that make up the deliverables")

# korva_component(<name> SOURCES ... [DEPS ...]): one subsystem as an object library.
# Every component is compiled once and linked into both deliverables and into the tests.
function(korva_component name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} OBJECT ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC PkgConfig::APR OpenSSL::Crypto Threads::Threads ${ARG_DEPS})
  set(KORVA_COMPONENTS ${KORVA_COMPONENTS} ${name} CACHE INTERNAL "")
endfunction()
