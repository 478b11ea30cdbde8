# cmake -DLIBRARY=... -DSTRIP=... -DCOPY=... -DLIMIT=... -P check_library_size.cmake: fails when the
# library, stripped, takes more than LIMIT bytes. A copy is stripped so that the build's own keeps its
# symbols.
execute_process(COMMAND ${STRIP} -o ${COPY} ${LIBRARY} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "Could not strip ${LIBRARY} into ${COPY}")
endif()
file(SIZE ${COPY} size)
if(size GREATER LIMIT)
  message(FATAL_ERROR "${LIBRARY} takes ${size} bytes stripped, more than its limit of ${LIMIT}")
endif()
message(STATUS "${LIBRARY} takes ${size} bytes stripped, within its limit of ${LIMIT}")
