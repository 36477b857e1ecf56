# Regenerates the level tables into a temporary folder and compares them byte for byte with
# the committed ones: the tables are what the generator writes, nothing edited by hand.
#   cmake -D GENERATOR=<level-generator> -D SOURCE=<source dir> -D OUT=<temp dir> -P RegenerateTables.cmake
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${GENERATOR} generate --out ${OUT} RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "level-generator failed (${status}): ${err}")
endif()
foreach(table LevelData MapData LevelPlan)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${table} ${SOURCE}/data/table/${table}
    RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "data/table/${table} differs from what the generator writes: run "
      "level-generator generate and commit the tables")
  endif()
endforeach()
