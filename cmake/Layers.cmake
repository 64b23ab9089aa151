# The layer graph of the folders under src/, drawn in CONTRIBUTING.md. Read by the top-level
# CMakeLists.txt (which folders make the game library) and by CheckLayers.cmake (which includes
# may cross which folders).
#
# Each entry is "folder:folders it includes directly". A folder may include itself, the engine and
# every folder it reaches along these edges. engine includes no other folder; app includes all.
# A folder under src/ that is not listed here fails configuration.
set(KESTRIX_LAYER_EDGES
  "game:screens level"
  "screens:guns level"
  "guns:ui level"
  "ui:audio"
  "audio:profile"
  "profile:ads"
  "ads:platform"
  "platform:"
  "level:")

# KESTRIX_GAME_DIRS: every game folder, in the order listed above.
set(KESTRIX_GAME_DIRS)
foreach(entry IN LISTS KESTRIX_LAYER_EDGES)
  string(REGEX REPLACE ":.*" "" dir "${entry}")
  list(APPEND KESTRIX_GAME_DIRS ${dir})
endforeach()

# Folders `dir` includes directly (empty for engine, every folder for app).
function(kestrix_layer_edges dir out)
  set(result)
  if(dir STREQUAL "app")
    set(result ${KESTRIX_GAME_DIRS})
  else()
    foreach(entry IN LISTS KESTRIX_LAYER_EDGES)
      if(entry MATCHES "^${dir}:(.*)$")
        string(REGEX MATCHALL "[^ ]+" result "${CMAKE_MATCH_1}")
      endif()
    endforeach()
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Folders `dir` may include besides itself and the engine: everything it reaches.
function(kestrix_layer_reach dir out)
  kestrix_layer_edges(${dir} todo)
  set(seen)
  while(todo)
    list(POP_FRONT todo next)
    if(next IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${next})
    kestrix_layer_edges(${next} more)
    list(APPEND todo ${more})
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()
