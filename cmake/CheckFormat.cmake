# cmake -DSOURCE_DIR=<repo> -DCLANG_FORMAT=<tool> -P CheckFormat.cmake
# Fails, naming every file, when a C++ source differs from the repository's .clang-format.
# Fix with: clang-format -i <file>, or scripts/format for the whole tree.
file(GLOB_RECURSE sources
  ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h
  ${SOURCE_DIR}/tests/*.cpp ${SOURCE_DIR}/tests/*.h
  ${SOURCE_DIR}/bench/*.cpp ${SOURCE_DIR}/bench/*.h
  ${SOURCE_DIR}/fuzz/*.cpp ${SOURCE_DIR}/fuzz/*.h)
list(FILTER sources EXCLUDE REGEX "/tests/fixtures/")  # fixtures are content, kept as written
list(SORT sources)
execute_process(COMMAND ${CLANG_FORMAT} --style=file --dry-run --Werror ${sources}
  WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE report)
if(NOT rc EQUAL 0)
  # One line per file: "<path>:<line>:<col>: error: code should be clang-formatted".
  string(REGEX MATCHALL "[^\n]*: error: code should be clang-formatted" hits "${report}")
  set(files "")
  foreach(hit IN LISTS hits)
    string(REGEX REPLACE ":[0-9]+:[0-9]+: error: code should be clang-formatted$" "" f "${hit}")
    file(RELATIVE_PATH f ${SOURCE_DIR} ${f})
    list(APPEND files ${f})
  endforeach()
  list(REMOVE_DUPLICATES files)
  list(JOIN files "\n  " lines)
  message(FATAL_ERROR "Not formatted with .clang-format (run scripts/format):\n  ${lines}")
endif()
