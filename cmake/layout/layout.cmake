# Where the code and the constants lie in each library. The kernel maps a library's pages 64 kB at a time around each
# page that is read, so what runs while the player starts and plays, scattered among what does not, keeps all of it in
# memory. Every function gets a section of its own, and the linker lays those named in start_order.txt, the functions
# that ran in a traced start and play, first and in that order, after the C runtime's start-up and the import thunks
# and before all the rest, followed by what library_order.txt names: the rest of the code that ran in a start and play
# in which each function and each member of an archive had 64 kB to itself (the third-party libraries, the C runtime's
# archives, and what the trace missed of ours). The read-only data that a library reads as it loads lies first in the
# same way.
option(VUMO_TRACE_CALLS "Build every library to write the functions that run into the file VUMO_CALL_TRACE names" OFF)

# Off, every library links in the linker's default order (the C++ runtime too), from the same objects: a build to measure
# what the layout gains against.
option(VUMO_LAYOUT "Lay out first in each library what a traced start and play ran" ON)

add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-ffunction-sections>)

if(VUMO_TRACE_CALLS)
  add_library(vumo_call_trace STATIC ${CMAKE_CURRENT_LIST_DIR}/call_trace.cpp)
  target_compile_options(vumo_call_trace PRIVATE -fno-instrument-functions)
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-finstrument-functions>)
  link_libraries(vumo_call_trace)
elseif(VUMO_LAYOUT)
  # The linker's own script, with the code and the constants that a library reads as it loads laid out first: our
  # functions in the order of start_order.txt, then the rest of the code that runs, in library_order.txt.
  option(VUMO_SPREAD_LAYOUT "Give every function that start_order.txt does not name 64 kB, and write the linker's \
map of each program and library, so that the pages in memory tell which functions ran" OFF)
  set(orders ${CMAKE_CURRENT_LIST_DIR}/start_order.txt ${CMAKE_CURRENT_LIST_DIR}/library_order.txt)
  set(layout ${PROJECT_BINARY_DIR}/layout.x)
  set(script_maker ${PROJECT_SOURCE_DIR}/deps/lib/linker_script.py)
  set(script_arguments ${orders})
  if(VUMO_SPREAD_LAYOUT)
    set(script_arguments ${CMAKE_CURRENT_LIST_DIR}/start_order.txt --spread)
    add_link_options(LINKER:-Map,${PROJECT_BINARY_DIR}/maps/$<TARGET_PROPERTY:NAME>.map)
    file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/maps)
  endif()
  execute_process(COMMAND ${script_maker} ${CMAKE_LINKER} ${script_arguments} OUTPUT_VARIABLE script
                  COMMAND_ERROR_IS_FATAL ANY)
  file(CONFIGURE OUTPUT ${layout} CONTENT "${script}" @ONLY)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${orders} ${script_maker})
  add_link_options(-Wl,-T,${layout})
endif()

# The share of the functions in start_order.txt that a build must lay out first; below it the build fails, since the code
# has moved on from the traced start and scripts/trace-start is to be run again. A 32-bit build places fewer of the
# 64-bit names: those whose types differ in size in the two are named otherwise there.
set(VUMO_LAYOUT_PLACED_AT_LEAST 98)
if(VUMO_ARCH STREQUAL i686)
  set(VUMO_LAYOUT_PLACED_AT_LEAST 90)
endif()

# After the program's libraries are linked, the build says how many of the functions that start_order.txt names it
# laid out first.
function(vumo_report_layout)
  add_custom_target(layout_report ALL
    COMMAND ${PROJECT_SOURCE_DIR}/deps/lib/layout_report.py ${VUMO_TRIPLET} ${VUMO_PROGRAM_DIR}
            ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/start_order.txt --at-least ${VUMO_LAYOUT_PLACED_AT_LEAST}
    VERBATIM)
  add_dependencies(layout_report vumo_program)
endfunction()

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
