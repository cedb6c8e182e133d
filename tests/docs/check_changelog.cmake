# cmake -DCHANGELOG=<file> -DVERSION=<version text> -P check_changelog.cmake
# Fails unless the first entry heading ("## ...") of CHANGELOG starts with VERSION.
cmake_minimum_required(VERSION 3.25)

if(NOT EXISTS "${CHANGELOG}")
  message(FATAL_ERROR "${CHANGELOG} is missing")
endif()
file(STRINGS "${CHANGELOG}" entries REGEX "^## ")
list(LENGTH entries count)
if(count EQUAL 0)
  message(FATAL_ERROR "${CHANGELOG} has no entry (a line starting with \"## \")")
endif()
list(GET entries 0 top)
string(REGEX REPLACE "^## ([^ ]+).*$" "\\1" named "${top}")
if(NOT named STREQUAL VERSION)
  message(FATAL_ERROR "the top entry of ${CHANGELOG} names ${named}; the library reports ${VERSION}")
endif()
