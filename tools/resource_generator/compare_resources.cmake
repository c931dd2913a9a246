# Runs the generator into a scratch folder and compares every picture, byte for byte,
# with the committed one; a picture on one side only fails too.
# Expects GENERATOR, RESOURCES and OUTPUT.
file(REMOVE_RECURSE ${OUTPUT})
file(MAKE_DIRECTORY ${OUTPUT})
execute_process(COMMAND ${GENERATOR} ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the generator failed: ${status}")
endif()

file(GLOB generated RELATIVE ${OUTPUT} ${OUTPUT}/*.bmp)
file(GLOB committed RELATIVE ${RESOURCES} ${RESOURCES}/*.bmp)
list(SORT generated)
list(SORT committed)
if(NOT generated STREQUAL committed)
  message(FATAL_ERROR "pictures differ in name: generated ${generated}, committed ${committed}")
endif()

set(differing "")
foreach(name IN LISTS generated)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT}/${name} ${RESOURCES}/${name}
                  RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    list(APPEND differing ${name})
  endif()
endforeach()
if(differing)
  message(FATAL_ERROR "regenerate Resources (scripts/generate_resources): ${differing} differ")
endif()
message(STATUS "every picture matches")
