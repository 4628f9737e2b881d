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
  # The linker's own script, with three edits: the code that runs at start first, and the read-only data likewise.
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
  set(lists "${CMAKE_MATCH_1}")
  string(REPLACE "${lists}" "" script "${script}")
  # So is the C runtime's start-up, which comes whole from its archives, not a section a function; and the thunks
  # through which our code calls other libraries lie each in the code of an archive's member too. The third-party
  # libraries, also compiled without a section for each function, keep their code after the functions placed.
  set(runtime "*crtbegin.o" "*dllcrt2.o" "*crt2.o" "*libmingwex.a:*dllentry.o" "*libmingwex.a:*dllmain.o"
              "*libmingw32.a:*" "*libgcc.a:*" "*libgcc_s.a:*" "*libmsvcrt.a:*" "*.dll.a:*"
              "EXCLUDE_FILE(*libmingwex.a:*) *-w64-mingw32/lib/lib*.a:*")
  list(TRANSFORM runtime REPLACE "(.+)" "    \\1(.text)" OUTPUT_VARIABLE runtime_code)
  list(JOIN runtime_code "\n" runtime_code)
  string(REPLACE "\n    *(.text)\n"
                 "\n${lists}    *(.text.startup .text.startup.*)\n${runtime_code}\n${placed}\n    *(.text)\n"
                 script "${script}")
  string(FIND "${script}" "*(.text.startup .text.startup.*)" placed_at)
  if(placed_at EQUAL -1)
    message(FATAL_ERROR "The linker's script has no code section where it was looked for")
  endif()
  # The read-only data that a library reads as it loads lies first, in this order: the list of the runtime's
  # relocations, which the linker puts last; the tables of our classes and the addresses through which code reaches
  # data, each in a section of its own; the runtime's constants (the thread-local storage directory among them); our
  # own constants, which CMake compiles into *.cpp.obj. The tables of the third-party libraries, which mostly lie
  # unread, come last.
  list(TRANSFORM runtime REPLACE "(.+)" "    \\1(.rdata)" OUTPUT_VARIABLE runtime_data)
  list(JOIN runtime_data "\n" runtime_data)
  set(read_only "  .rdata BLOCK(__section_alignment__) :
  {
    __rt_psrelocs_start = .;
    KEEP(*(.rdata_runtime_pseudo_reloc))
    __rt_psrelocs_end = .;
    *(SORT(.rdata$*))
${runtime_data}
    *.cpp.obj(.rdata)
    *(.rdata)
    . = ALIGN(4);
  }
  __rt_psrelocs_size = __rt_psrelocs_end - __rt_psrelocs_start;
  ___RUNTIME_PSEUDO_RELOC_LIST_END__ = __rt_psrelocs_end;
  __RUNTIME_PSEUDO_RELOC_LIST_END__ = __rt_psrelocs_end;
  ___RUNTIME_PSEUDO_RELOC_LIST__ = __rt_psrelocs_start;
  __RUNTIME_PSEUDO_RELOC_LIST__ = __rt_psrelocs_start;
")
  string(REGEX MATCH "  \\.rdata BLOCK[^\n]*\n  {\n[^}]*}\n[^\n]*\n[^\n]*\n[^\n]*\n[^\n]*\n[^\n]*- __rt_psrelocs_size;\n"
               default_read_only "${script}")
  if(NOT default_read_only MATCHES "RUNTIME_PSEUDO_RELOC_LIST__ = \\. - __rt_psrelocs_size;")
    message(FATAL_ERROR "The linker's script has no read-only data section where it was looked for")
  endif()
  string(REPLACE "${default_read_only}" "${read_only}" script "${script}")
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
