# Run by cpack once the files are in its staging folder: takes the
# compiler's notes (.comment, .note) out of the programs, as dh_strip does
# for the package built by dpkg-buildpackage; cpack's own stripping leaves
# them.
file(GLOB _programs "${CPACK_TEMPORARY_DIRECTORY}/usr/bin/*" "${CPACK_TEMPORARY_DIRECTORY}/*/usr/bin/*")
if(NOT _programs)
  message(FATAL_ERROR "no programs below ${CPACK_TEMPORARY_DIRECTORY}")
endif()
foreach(p ${_programs})
  execute_process(COMMAND ${CPACK_REEL_STRIP} --remove-section=.comment --remove-section=.note "${p}"
    RESULT_VARIABLE _result)
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR "cannot strip ${p}")
  endif()
endforeach()
