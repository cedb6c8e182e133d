# cmake -DREADME=<file> -DOUT=<file> -P extract_quickstart.cmake
# Writes the code block between the quick-start markers of README to OUT (rewritten only
# when it changed), so that the code compiles exactly as the README shows it.
cmake_minimum_required(VERSION 3.25)

set(begin_marker "<!-- quick start: begin -->\n```cpp\n")
set(end_marker "```\n<!-- quick start: end -->")
file(READ "${README}" text)
string(FIND "${text}" "${begin_marker}" begin)
string(FIND "${text}" "${end_marker}" end)
if(begin EQUAL -1 OR end EQUAL -1)
  message(FATAL_ERROR "${README} has no ```cpp block between the quick-start markers")
endif()
string(LENGTH "${begin_marker}" marker_length)
math(EXPR begin "${begin} + ${marker_length}")
math(EXPR length "${end} - ${begin}")
if(length LESS_EQUAL 0)
  message(FATAL_ERROR "the quick-start markers of ${README} are out of order")
endif()
string(SUBSTRING "${text}" ${begin} ${length} code)
file(WRITE "${OUT}.new" "${code}")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
