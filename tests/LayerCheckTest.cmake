# The layer checker (cmake/CheckLayers.cmake) on two small trees under fixtures/layers: the clean
# one uses every kind of include the graph allows and passes; the crossing one fails, naming each
# faulty file, line and edge, and nothing else.
#   cmake -DFIXTURES=tests/fixtures/layers -DCHECKER=cmake/CheckLayers.cmake -P tests/LayerCheckTest.cmake
cmake_minimum_required(VERSION 3.25)

function(check_tree tree rc_var out_var)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${FIXTURES}/${tree}/src -P ${CHECKER}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(${rc_var} ${rc} PARENT_SCOPE)
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

set(failures)

check_tree(clean rc out)
if(NOT rc EQUAL 0)
  list(APPEND failures "the clean tree failed:\n${out}")
endif()

set(expected
  "src/engine/core/Leak.h:4: engine may not include game (\"game/Run.h\")"
  "src/extras: a folder the layer graph does not have"
  "src/game/Draw.cpp:2: only the engine includes <SDL2/SDL.h>"
  "src/game/Typo.cpp:1: includes \"gmae/Run.h\", which is not a path from src/"
  "src/game/Up.cpp:1: includes \"../level/Rec.h\" through '..'"
  "src/level/Section.cpp:3: level may not include game (\"game/ObjectController.h\")"
  "src/screens/Hud.cpp:2: screens may not include game (\"game/Run.h\")"
  "src/ui/Panel.h:3: ui may not include level (\"level/Rec.h\")")
check_tree(crossing rc out)
if(rc EQUAL 0)
  list(APPEND failures "the crossing tree passed")
endif()
foreach(line IN LISTS expected)
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    list(APPEND failures "not reported: ${line}")
  endif()
endforeach()
list(LENGTH expected count)
string(FIND "${out}" "${count} fault(s)" at)
if(at EQUAL -1)
  list(APPEND failures "expected exactly ${count} faults")
endif()

if(failures)
  string(REPLACE ";" "\n" failures "${failures}")
  message(FATAL_ERROR "${failures}\n--- checker output on the crossing tree:\n${out}")
endif()
