# Where the code and the constants lie in each library. The kernel maps a library's pages 64 kB at a time around each
# page that is read, so what runs while the player starts and plays, scattered among what does not, keeps all of it in
# memory. Every function gets a section of its own, and the linker lays those named in start_order.txt, the functions
# that ran in a traced start and play, first and in that order, after the C runtime's start-up and the import thunks
# and before all the rest. The read-only data that a library reads as it loads lies first in the same way.
option(VUMO_TRACE_CALLS "Build every library to write the functions that run into the file VUMO_CALL_TRACE names" OFF)

add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-ffunction-sections>)

if(VUMO_TRACE_CALLS)
  add_library(vumo_call_trace STATIC ${CMAKE_CURRENT_LIST_DIR}/call_trace.cpp)
  target_compile_options(vumo_call_trace PRIVATE -fno-instrument-functions)
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-finstrument-functions>)
  link_libraries(vumo_call_trace)
else()
  # The linker's own script, with the code and the constants that a library reads as it loads laid out first, our
  # functions in the order of start_order.txt.
  set(start_order ${CMAKE_CURRENT_LIST_DIR}/start_order.txt)
  set(layout ${PROJECT_BINARY_DIR}/layout.x)
  set(script_maker ${PROJECT_SOURCE_DIR}/deps/lib/linker_script.py)
  execute_process(COMMAND ${script_maker} ${CMAKE_LINKER} ${start_order} OUTPUT_VARIABLE script
                  COMMAND_ERROR_IS_FATAL ANY)
  file(CONFIGURE OUTPUT ${layout} CONTENT "${script}" @ONLY)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${start_order} ${script_maker})
  add_link_options(-Wl,-T,${layout})
endif()

# Every program and library of the tree links again when the layout changes.
function(vumo_link_with_layout directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
      set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${layout})
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    vumo_link_with_layout(${subdirectory})
  endforeach()
endfunction()
