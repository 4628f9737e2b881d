# How libraries and programs are declared, and what goes into the program directory.
set(VUMO_PROGRAM_DIR ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_SHARED_LIBRARY_PREFIX "")
set(CMAKE_SHARED_MODULE_PREFIX "")

# Builds TARGET into the program directory, as a part of the target `vumo_program`.
add_custom_target(vumo_program)
function(vumo_ship target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VUMO_PROGRAM_DIR}
                                             LIBRARY_OUTPUT_DIRECTORY ${VUMO_PROGRAM_DIR})
  add_dependencies(vumo_program ${target})
endfunction()

# Copies files into the program directory as they are.
function(vumo_ship_files)
  foreach(file IN LISTS ARGN)
    get_filename_component(name ${file} NAME)
    configure_file(${file} ${VUMO_PROGRAM_DIR}/${name} COPYONLY)
  endforeach()
endfunction()

# Adds a resource script to TARGET. The compiler cannot see which images a script embeds, so they follow as arguments.
function(vumo_add_resources target script)
  target_sources(${target} PRIVATE ${script})
  list(TRANSFORM ARGN PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ REGEX "^[^/]" OUTPUT_VARIABLE embedded)
  set_source_files_properties(${script} TARGET_DIRECTORY ${target} PROPERTIES OBJECT_DEPENDS "${embedded}")
endfunction()

# vumo_place_image(TARGET MEGABYTES)
#
# The 32-bit linker's choice of base from a library's name lies in the same range as Wine's own libraries, so that at
# every start the loader moved vumo_common (over user32) and a dozen others, and patched each page of theirs that holds
# an address. The 32-bit libraries instead lie one after the other below Wine's lowest (0x61500000), each in a slot of
# MEGABYTES; host_test checks that each is loaded where it was linked.
set_property(GLOBAL PROPERTY vumo_next_image_base 0x58000000)
function(vumo_place_image target megabytes)
  if(NOT VUMO_ARCH STREQUAL i686)
    return()
  endif()
  get_property(base GLOBAL PROPERTY vumo_next_image_base)
  math(EXPR next "${base} + ${megabytes} * 0x100000" OUTPUT_FORMAT HEXADECIMAL)
  math(EXPR room "0x61500000 - ${next}")
  if(room LESS 0)
    message(FATAL_ERROR "The 32-bit libraries no longer fit below Wine's: ${target} would end at ${next}")
  endif()
  set_property(GLOBAL PROPERTY vumo_next_image_base ${next})
  target_link_options(${target} PRIVATE -Wl,--image-base=${base})
endfunction()

# vumo_add_plugin(NAME [SOURCES file...] [RESOURCES script.rc [image...]] [LIBRARIES library...] [IMAGE_MB size])
#
# A component library, from the folder's components.cpp and the SOURCES. The latter form the static library NAME_impl,
# which tests of plain classes link. IMAGE_MB is the room that its 32-bit image is given (2 MB unless said).
function(vumo_add_plugin name)
  cmake_parse_arguments(arg "" "IMAGE_MB" "SOURCES;RESOURCES;LIBRARIES" ${ARGN})
  add_library(${name} MODULE components.cpp)
  vumo_ship(${name})
  if(NOT arg_IMAGE_MB)
    set(arg_IMAGE_MB 2)
  endif()
  vumo_place_image(${name} ${arg_IMAGE_MB})
  if(arg_SOURCES)
    add_library(${name}_impl STATIC ${arg_SOURCES})
    target_link_libraries(${name}_impl PUBLIC ${arg_LIBRARIES} vumo_module vumo_common)
    target_link_libraries(${name} PRIVATE ${name}_impl)
  else()
    target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} vumo_module vumo_common)
  endif()
  if(arg_RESOURCES)
    vumo_add_resources(${name} ${arg_RESOURCES})
  endif()
endfunction()

# vumo_delay_load(TARGET DLL...)
#
# TARGET binds these system DLLs at its first call into each, not as it loads: its -lDLL finds an import library made by
# deps/lib/delayed_import.sh, whichever of TARGET's dependencies asks for it. Only functions are delayed, so a DLL whose
# data TARGET imports does not link. A DLL that TARGET first calls while it loads (a static constructor, DllMain: under
# the loader lock) must stay bound, as must COM and what the first window draws with.
function(vumo_delay_load target)
  set(dlls ${ARGN})
  # Under the 32-bit Wine the first call through a delayed import of ws2_32 jumped into unmapped memory, so the 32-bit
  # program binds them all as it loads.
  if(VUMO_ARCH STREQUAL i686)
    target_link_libraries(${target} PRIVATE ${dlls})
    return()
  endif()
  list(SORT dlls)
  list(JOIN dlls - set)
  set(folder ${PROJECT_BINARY_DIR}/delayed/${set})
  foreach(dll IN LISTS dlls)
    set(library ${PROJECT_BINARY_DIR}/delayed/lib${dll}_delayed.a)
    get_property(made GLOBAL PROPERTY vumo_delayed_${dll})
    if(NOT made)
      file(MAKE_DIRECTORY ${folder})
      execute_process(COMMAND ${PROJECT_SOURCE_DIR}/deps/lib/delayed_import.sh ${VUMO_TRIPLET} ${dll} ${library}
                      COMMAND_ERROR_IS_FATAL ANY)
      set_property(GLOBAL PROPERTY vumo_delayed_${dll} TRUE)
    endif()
    file(MAKE_DIRECTORY ${folder})
    file(COPY_FILE ${library} ${folder}/lib${dll}.a ONLY_IF_DIFFERENT)
  endforeach()
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${PROJECT_SOURCE_DIR}/deps/lib/delayed_import.sh)
  target_link_directories(${target} BEFORE PRIVATE ${folder})
  # The linker's own list of system libraries comes last, so the import library is found for those too.
  target_link_libraries(${target} PRIVATE ${dlls})
endfunction()

# Memory crosses libraries, so all of them share one C++ runtime.
if(VUMO_ARCH STREQUAL i686)
  set(unwinder libgcc_s_dw2-1)
else()
  set(unwinder libgcc_s_seh-1)
endif()
file(MAKE_DIRECTORY ${VUMO_PROGRAM_DIR})
foreach(runtime ${unwinder} libwinpthread-1 libssp-0)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}.dll OUTPUT_VARIABLE path
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(${path} IS_NEWER_THAN ${VUMO_PROGRAM_DIR}/${runtime}.dll)
    # Sections on page boundaries are mapped, not read: only the pages in use take memory.
    execute_process(COMMAND ${CMAKE_OBJCOPY} --strip-all --file-alignment 4096 ${path} ${VUMO_PROGRAM_DIR}/${runtime}.dll
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()

# The C++ runtime DLL is linked here, from the compiler's static library, with the functions that starting and playing
# run first (cmake/layout/runtime_order.txt); -lstdc++ finds its import library before the compiler's own.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++.a OUTPUT_VARIABLE runtime_archive
                OUTPUT_STRIP_TRAILING_WHITESPACE)
set(runtime_folder ${PROJECT_BINARY_DIR}/runtime)
set(runtime_order ${CMAKE_CURRENT_LIST_DIR}/layout/runtime_order.txt)
if(NOT VUMO_LAYOUT)
  set(runtime_order /dev/null)
endif()
set(runtime_inputs ${runtime_archive} ${runtime_order}
                   ${PROJECT_SOURCE_DIR}/deps/lib/cxx_runtime.sh ${PROJECT_SOURCE_DIR}/deps/lib/exports_definition.sh
                   ${PROJECT_SOURCE_DIR}/deps/lib/linker_script.py)
foreach(input IN LISTS runtime_inputs)
  if(${input} IS_NEWER_THAN ${runtime_folder}/libstdc++.dll.a)
    execute_process(COMMAND ${PROJECT_SOURCE_DIR}/deps/lib/cxx_runtime.sh ${VUMO_TRIPLET}
                            ${runtime_order} ${runtime_folder} COMMAND_ERROR_IS_FATAL ANY)
    break()
  endif()
endforeach()
file(COPY_FILE ${runtime_folder}/libstdc++-6.dll ${VUMO_PROGRAM_DIR}/libstdc++-6.dll ONLY_IF_DIFFERENT)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${runtime_inputs})
link_directories(BEFORE ${runtime_folder})
