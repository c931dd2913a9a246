# Runs the generator into a scratch folder and compares every picture and icon, byte
# for byte, with the committed one; a file on one side only fails too.
# Expects GENERATOR, RESOURCES, ICONS, WEB_ICONS and OUTPUT.
file(REMOVE_RECURSE ${OUTPUT})
file(MAKE_DIRECTORY ${OUTPUT}/Resources ${OUTPUT}/icons ${OUTPUT}/web-icons)
execute_process(COMMAND ${GENERATOR} ${OUTPUT}/Resources ${OUTPUT}/icons ${OUTPUT}/web-icons
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the generator failed: ${status}")
endif()

function(compare_folder generated_folder committed_folder pattern)
  file(GLOB generated RELATIVE ${generated_folder} ${generated_folder}/${pattern})
  file(GLOB committed RELATIVE ${committed_folder} ${committed_folder}/${pattern})
  if(NOT committed)
    message(FATAL_ERROR "no ${pattern} files in ${committed_folder} to compare")
  endif()
  list(SORT generated)
  list(SORT committed)
  if(NOT generated STREQUAL committed)
    message(FATAL_ERROR "files differ in name: generated ${generated}, committed ${committed}")
  endif()
  set(differing "")
  foreach(name IN LISTS generated)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${generated_folder}/${name}
                            ${committed_folder}/${name} RESULT_VARIABLE same)
    if(NOT same EQUAL 0)
      list(APPEND differing ${name})
    endif()
  endforeach()
  if(differing)
    message(FATAL_ERROR "regenerate them (scripts/generate_resources): ${differing} differ")
  endif()
endfunction()

compare_folder(${OUTPUT}/Resources ${RESOURCES} *.bmp)
compare_folder(${OUTPUT}/icons ${ICONS} *)
compare_folder(${OUTPUT}/web-icons ${WEB_ICONS} *)
message(STATUS "every picture and icon matches")
