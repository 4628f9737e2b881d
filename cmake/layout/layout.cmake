# Where the code lies in each library. The kernel maps a library's pages 64 kB at a time around each page that runs, so
# code that runs while the player starts and plays, scattered among code that does not, keeps all of it in memory.
# Every function gets a section of its own, and the linker lays those named in start_order.txt, the functions that ran
# in a traced start and play, first and in that order, before all the rest.
option(VUMO_TRACE_CALLS "Build every library to write the functions that run into the file VUMO_CALL_TRACE names" OFF)

add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-ffunction-sections>)

if(VUMO_TRACE_CALLS)
  add_library(vumo_call_trace STATIC ${CMAKE_CURRENT_LIST_DIR}/call_trace.cpp)
  target_compile_options(vumo_call_trace PRIVATE -fno-instrument-functions)
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-finstrument-functions>)
  link_libraries(vumo_call_trace)
else()
  # The linker's own script, with the traced functions placed ahead of the rest of the code.
  set(start_order ${CMAKE_CURRENT_LIST_DIR}/start_order.txt)
  set(layout ${PROJECT_BINARY_DIR}/layout.x)
  execute_process(COMMAND ${CMAKE_LINKER} --verbose OUTPUT_VARIABLE script COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE ".*\n=+\n(.*)\n=+\n.*" "\\1" script "${script}")
  file(STRINGS ${start_order} functions REGEX "^[^#]")
  list(TRANSFORM functions REPLACE "(.+)" "    *(.text$\\1)")
  list(JOIN functions "\n" placed)
  # The lists of static constructors and destructors, and the constructors themselves, are read as a library loads.
  string(REGEX MATCH "\\*\\(\\.glue_7\\)\n(.*SORT_BY_NAME\\(\\.dtors\\.\\*\\)\\)\\);\n[^\n]*\n)" lists "${script}")
  if(NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "The linker's script has no lists of constructors where they were looked for")
  endif()
  string(REPLACE "${CMAKE_MATCH_1}" "" script "${script}")
  # So is the C runtime's start-up, which comes whole from its archives, not a section a function; and the thunks
  # through which our code calls other libraries lie each in the code of an archive's member too. The code of the
  # third-party libraries, built the same way, stays where it was, after the functions placed.
  set(runtime [[
    *crtbegin.o(.text) *dllcrt2.o(.text) *crt2.o(.text) *libmingwex.a:*dllentry.o(.text) *libmingwex.a:*dllmain.o(.text)
    *libmingw32.a:*(.text) *libgcc.a:*(.text) *libgcc_s.a:*(.text) *libmsvcrt.a:*(.text) *.dll.a:*(.text)
    EXCLUDE_FILE(*libmingwex.a:*) *-w64-mingw32/lib/lib*.a:*(.text)
]])
  string(REPLACE "\n    *(.text)\n"
                 "\n${CMAKE_MATCH_1}    *(.text.startup .text.startup.*)\n${runtime}${placed}\n    *(.text)\n" script
                 "${script}")
  string(FIND "${script}" "*(.text.startup .text.startup.*)" placed_at)
  if(placed_at EQUAL -1)
    message(FATAL_ERROR "The linker's script has no code section where it was looked for")
  endif()
  file(CONFIGURE OUTPUT ${layout} CONTENT "${script}" @ONLY)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${start_order})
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
