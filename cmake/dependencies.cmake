# The third-party libraries, as imported targets deps::NAME. deps/build makes what the cache lacks.
set(dependency_names zlib png iconv xml2 id3 ogg vorbis faad ffmpeg mpcdec samplerate unrar zip mpg123 lame a52)
if(VUMO_TESTS)
  list(APPEND dependency_names gtest)
endif()

execute_process(COMMAND ${PROJECT_SOURCE_DIR}/deps/build ${VUMO_ARCH} ${dependency_names}
                OUTPUT_VARIABLE dependency_prefixes COMMAND_ERROR_IS_FATAL ANY)
file(GLOB_RECURSE dependency_inputs ${PROJECT_SOURCE_DIR}/deps/*.sh ${PROJECT_SOURCE_DIR}/deps/*.patch)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${dependency_inputs})

function(get_dependency_prefix name result)
  string(REGEX MATCH "(^|\n)${name}=([^\n]+)" line "${dependency_prefixes}")
  set(${result} ${CMAKE_MATCH_2} PARENT_SCOPE)
endfunction()

# import_dependency(NAME ARCHIVES name... [LINKS library...] [DEFINES definition...])
function(import_dependency name)
  cmake_parse_arguments(arg "" "" "ARCHIVES;LINKS;DEFINES" ${ARGN})
  get_dependency_prefix(${name} prefix)
  # A cache that was deleted is filled again by the next build.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${prefix}/.complete)
  list(TRANSFORM arg_ARCHIVES REPLACE ".+" "${prefix}/lib/lib\\0.a")
  add_library(deps::${name} INTERFACE IMPORTED)
  target_include_directories(deps::${name} INTERFACE ${prefix}/include)
  target_compile_definitions(deps::${name} INTERFACE ${arg_DEFINES})
  target_link_libraries(deps::${name} INTERFACE ${arg_ARCHIVES} ${arg_LINKS})
endfunction()

import_dependency(zlib ARCHIVES z)
import_dependency(png ARCHIVES png LINKS deps::zlib)
import_dependency(iconv ARCHIVES iconv)
import_dependency(xml2 ARCHIVES xml2 LINKS deps::iconv ws2_32 DEFINES LIBXML_STATIC)
import_dependency(id3 ARCHIVES id3 LINKS deps::zlib DEFINES ID3LIB_LINKOPTION=1)
import_dependency(ogg ARCHIVES ogg)
import_dependency(vorbis ARCHIVES vorbisfile vorbisenc vorbis LINKS deps::ogg)
import_dependency(faad ARCHIVES faad)
# The encoders, the S/PDIF output and the inputs of AAC, WMA and FFmpeg's formats call FFmpeg only when they run: the
# 64-bit program loads each of its libraries at the first call into it (the 32-bit one binds as it loads, as in
# vumo_delay_load). FFmpeg exports no data.
get_dependency_prefix(ffmpeg ffmpeg_prefix)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/delayed)
if(VUMO_ARCH STREQUAL i686)
  import_dependency(ffmpeg ARCHIVES avformat.dll avcodec.dll swresample.dll avutil.dll)
else()
  set(ffmpeg_imports)
  foreach(name avformat avcodec swresample avutil)
    file(GLOB definition ${ffmpeg_prefix}/lib/${name}-*.def)
    get_filename_component(dll ${definition} NAME_WE)
    set(library ${CMAKE_BINARY_DIR}/delayed/lib${name}_delayed.a)
    execute_process(COMMAND ${VUMO_TRIPLET}-dlltool --input-def ${definition} --dllname ${dll}.dll
                            --output-delaylib ${library} COMMAND_ERROR_IS_FATAL ANY)
    list(APPEND ffmpeg_imports ${library})
  endforeach()
  import_dependency(ffmpeg LINKS ${ffmpeg_imports})
endif()
import_dependency(mpcdec ARCHIVES mpcdec)
import_dependency(samplerate ARCHIVES samplerate)
import_dependency(unrar ARCHIVES unrar LINKS shlwapi powrprof wbemuuid ole32 oleaut32)
# bcrypt starts a TLS library as it loads, and only encrypted members need it.
set(delayed_bcrypt ${CMAKE_BINARY_DIR}/delayed/libbcrypt_delayed.a)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/delayed)
execute_process(COMMAND ${PROJECT_SOURCE_DIR}/deps/lib/delayed_import.sh ${VUMO_TRIPLET} bcrypt ${delayed_bcrypt}
                COMMAND_ERROR_IS_FATAL ANY)
import_dependency(zip ARCHIVES zip LINKS deps::zlib ${delayed_bcrypt})
import_dependency(mpg123 ARCHIVES mpg123 LINKS shlwapi DEFINES _FILE_OFFSET_BITS=64)
import_dependency(lame ARCHIVES mp3lame)
import_dependency(a52 ARCHIVES a52)
if(VUMO_TESTS)
  import_dependency(gtest ARCHIVES gmock gtest)
endif()

file(GLOB ffmpeg_libraries ${ffmpeg_prefix}/bin/*.dll)
vumo_ship_files(${ffmpeg_libraries})
