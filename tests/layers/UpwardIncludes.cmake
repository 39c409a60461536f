# Each layer compiles with its own include root and those below it: a file of
# a layer that includes a header of the layer above it must not compile,
# while the same file with a header of its own layer must. Run as
#   cmake -DCXX=<compiler> -DSRC=<src folder> -DWORK=<scratch folder> -P UpwardIncludes.cmake
# (ctest runs it as Layers.AnUpwardIncludeDoesNotCompile).

# layer|its own header|a header of the layer above, bottom to top
set(cases
    "engine|platform/Object.h|core/GameManager.h"
    "state|core/GameManager.h|ui/UIManager.h"
    "shell|ui/UIManager.h|rooms/Room.h"
    "world|rooms/Room.h|popups/PopupUpgradeRoom.h"
    "screens|popups/PopupUpgradeRoom.h|app/SceneRegistry.h")

file(MAKE_DIRECTORY ${WORK})
set(roots "")
set(failed "")
foreach(c ${cases})
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 layer)
  list(GET parts 1 own)
  list(GET parts 2 above)
  list(APPEND roots "-I${SRC}/${layer}")
  foreach(kind own above)
    set(file ${WORK}/${layer}_${kind}.cpp)
    file(WRITE ${file} "#include \"${${kind}}\"\n")
    execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only ${roots} ${file}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(kind STREQUAL "own" AND NOT rc EQUAL 0)
      list(APPEND failed "${layer}: its own header ${own} does not compile:\n${err}")
    elseif(kind STREQUAL "above" AND rc EQUAL 0)
      list(APPEND failed "${layer}: the higher layer's ${above} compiled")
    elseif(kind STREQUAL "above" AND NOT err MATCHES "${above}: No such file")
      list(APPEND failed "${layer}: ${above} failed for another reason:\n${err}")
    endif()
  endforeach()
endforeach()
if(failed)
  string(REPLACE ";" "\n" failed "${failed}")
  message(FATAL_ERROR "${failed}")
endif()
message(STATUS "every layer compiles alone and none sees the layer above it")
