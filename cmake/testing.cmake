# How tests, test-only libraries and benchmarks are declared. docs/testing.md shows their use.
include(GoogleTest)

set(VUMO_TEST_DIR ${PROJECT_BINARY_DIR}/test-programs)
set(VUMO_LAUNCHER ${PROJECT_SOURCE_DIR}/scripts/lib/launch.py)
add_custom_target(vumo_tests)
add_custom_target(vumo_benchmarks)

# A program that scripts/lib/launch.py runs from a private program directory, which NAME.json describes.
# Takes the parsed arguments of its caller.
function(vumo_add_launched_program name)
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} vumo_test_kit vumo_test_manifest)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VUMO_TEST_DIR}
                                           CROSSCOMPILING_EMULATOR ${VUMO_LAUNCHER})
  if(arg_RESOURCES)
    vumo_add_resources(${name} ${arg_RESOURCES})
  endif()

  set(all false)
  set(files)
  foreach(plugin IN LISTS arg_PLUGINS ITEMS vumo_common)
    if(plugin STREQUAL ALL)
      set(all true)
      add_dependencies(${name} vumo_program)
    else()
      list(APPEND files "\"$<TARGET_FILE:${plugin}>\"")
      add_dependencies(${name} ${plugin})
    endif()
  endforeach()
  list(JOIN files ", " files)
  if(arg_HEAP_CHECKED)
    set(heap_checked true)
  else()
    set(heap_checked false)
  endif()
  file(GENERATE OUTPUT ${VUMO_TEST_DIR}/${name}.json CONTENT
       "{\"build_dir\": \"${PROJECT_BINARY_DIR}\", \"program_dir\": \"${VUMO_PROGRAM_DIR}\",
         \"all\": ${all}, \"files\": [${files}], \"timeout\": ${arg_TIMEOUT}, \"heap_checked\": ${heap_checked}}\n")
endfunction()

# vumo_add_test(NAME SOURCES file... [RESOURCES script.rc [image...]] [LIBRARIES library...]
#               [PLUGINS target... | ALL] [TIMEOUT seconds] [PROCESSORS count] [HEAP_CHECKED])
#
# A GoogleTest program. Each of its tests runs in a process of its own, from a program directory of its own, which holds
# vumo_common and the PLUGINS: component libraries, test-only libraries, programs, or ALL that a user gets. PROCESSORS
# is how many of the parallel run's slots each test keeps to itself: a test that judges the sound at the sink to the
# frame takes more, so that fewer tests load the machine beside it. HEAP_CHECKED runs the program and all that it starts
# with Wine's heap checker, and fails a test whose output shows a fault that the checker found.
function(vumo_add_test name)
  cmake_parse_arguments(arg "HEAP_CHECKED" "TIMEOUT;PROCESSORS" "SOURCES;RESOURCES;LIBRARIES;PLUGINS" ${ARGN})
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 240)
  endif()
  if(NOT arg_PROCESSORS)
    set(arg_PROCESSORS 1)
  endif()
  list(PREPEND arg_LIBRARIES vumo_test_main)
  vumo_add_launched_program(${name})
  # Optimising assertions takes far longer than running them.
  target_compile_options(${name} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-O0 -Wa,-mbig-obj>)
  add_dependencies(vumo_tests ${name})

  # The launcher keeps the time-out; that of CTest only guards the launcher.
  math(EXPR launcher_timeout "${arg_TIMEOUT} + 60")
  gtest_discover_tests(${name} TEST_PREFIX ${name}: TEST_FILTER -child_script.* NO_PRETTY_VALUES
                       DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 300
                       PROPERTIES TIMEOUT ${launcher_timeout} PROCESSORS ${arg_PROCESSORS})
  # This lets scripts/test run the program's tests without looking at any other program.
  get_directory_property(listings TEST_INCLUDE_FILES)
  list(GET listings -1 listing)
  file(GENERATE OUTPUT ${VUMO_TEST_DIR}/${name}.cmake CONTENT "include(\"${listing}\")\n")
endfunction()

# vumo_add_test_plugin(NAME SOURCES file... [RESOURCES script.rc [image...]] [LIBRARIES library...] [FOREIGN])
#
# NAME.dll, for the PLUGINS of tests only: a component library, or with FOREIGN a library that knows nothing of ours.
function(vumo_add_test_plugin name)
  cmake_parse_arguments(arg "FOREIGN" "" "SOURCES;RESOURCES;LIBRARIES" ${ARGN})
  add_library(${name} MODULE ${arg_SOURCES})
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${VUMO_TEST_DIR})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
  if(VUMO_ARCH STREQUAL i686)
    # The system looks up stdcall exports such as DllGetClassObject by their bare names, without "@12".
    target_link_options(${name} PRIVATE -Wl,--kill-at)
  endif()
  if(NOT arg_FOREIGN)
    target_link_libraries(${name} PRIVATE vumo_module vumo_common)
  endif()
  if(arg_RESOURCES)
    vumo_add_resources(${name} ${arg_RESOURCES})
  endif()
endfunction()

# vumo_add_benchmark(NAME SOURCES file... [RESOURCES ...] [LIBRARIES library...] [PLUGINS target... | ALL])
#
# A program of BENCHMARK functions (bench/support/benchmark.h), which scripts/bench runs as a test is run.
function(vumo_add_benchmark name)
  cmake_parse_arguments(arg "" "" "SOURCES;RESOURCES;LIBRARIES;PLUGINS" ${ARGN})
  set(arg_TIMEOUT 1800)
  list(PREPEND arg_LIBRARIES vumo_benchmark_support)
  vumo_add_launched_program(${name})
  add_dependencies(vumo_benchmarks ${name})
endfunction()

# Adds every folder below the current one that has a CMakeLists.txt.
function(vumo_add_all_subdirectories)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CMakeLists.txt)
  list(REMOVE_ITEM lists CMakeLists.txt)
  foreach(list IN LISTS lists)
    get_filename_component(folder ${list} DIRECTORY)
    add_subdirectory(${folder})
  endforeach()
endfunction()
