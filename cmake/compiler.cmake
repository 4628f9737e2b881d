# The language, warnings and hardening of every target.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_FLAGS_RELEASE -O2)
set(CMAKE_RC_FLAGS --codepage=65001)

# With paths made relative, all checkouts on a machine share one cache. ccache leaves the paths of a dependency file
# absolute where they hold a blank, and would hand those to every other checkout, whose builds would then miss the
# edits of its own headers: a checkout whose path holds a blank keeps its entries to itself.
find_program(CCACHE ccache)
if(CCACHE AND PROJECT_SOURCE_DIR MATCHES " ")
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_DEPEND=1 ${CCACHE})
elseif(CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1 ${CCACHE})
endif()

include_directories(${PROJECT_SOURCE_DIR})
add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0601)

set(cxx_options -Wall -Wextra -Werror -Wno-missing-field-initializers -fstack-protector-strong)
if(VUMO_ARCH STREQUAL i686)
  # The same arithmetic as in 64 bits. Windows calls back on stacks that are aligned to four bytes only.
  list(APPEND cxx_options -msse2 -mfpmath=sse -mstackrealign)
  add_link_options(-Wl,--large-address-aware)
else()
  add_link_options(-Wl,--high-entropy-va)
endif()
if(VUMO_CHECKED)
  list(APPEND cxx_options -D_GLIBCXX_ASSERTIONS -fsanitize=undefined -fno-sanitize=vptr
       -fsanitize-undefined-trap-on-error)
endif()
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:${cxx_options}>")
# Sections on page boundaries are mapped, not read: only the pages in use take memory.
add_link_options(-fstack-protector-strong -Wl,--nxcompat,--dynamicbase,--no-insert-timestamp,--file-alignment,4096)
