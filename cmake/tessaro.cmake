# Common settings for every target of the project.

function(tessaro_target_defaults target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # GCC 12 reports a false overlap in std::string's inlined copies when optimising.
      target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
    if(TESSARO_WARNINGS_AS_ERRORS)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endif()
endfunction()

# A portable library: no OS header may be included from its sources.
function(tessaro_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  tessaro_target_defaults(${name})
endfunction()

# Windows programs are GUI-subsystem and fully static, so they need no MinGW DLL at run time.
if(WIN32 AND NOT MSVC)
  set(CMAKE_EXE_LINKER_FLAGS "${CMAKE_EXE_LINKER_FLAGS} -static -static-libgcc -static-libstdc++")
endif()

# A Windows program's resources: the manifest (common controls 6, the invoker's execution level)
# and its version information.
function(tessaro_windows_resources target description)
  if(NOT WIN32)
    return()
  endif()
  enable_language(RC)
  set(TESSARO_MANIFEST "${PROJECT_SOURCE_DIR}/cmake/win32/app.manifest")
  set(TESSARO_DESCRIPTION "${description}")
  set(TESSARO_PROGRAM "${target}")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/win32/app.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
endfunction()
