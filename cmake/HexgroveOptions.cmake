# Compile settings shared by every project target (never forced on a parent project's targets).
add_library(hexgrove_options INTERFACE)
add_library(hexgrove::options ALIAS hexgrove_options)
target_compile_features(hexgrove_options INTERFACE cxx_std_20)
target_include_directories(hexgrove_options INTERFACE
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(hexgrove_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(hexgrove_options INTERFACE -fcoroutines)
  endif()
  if(EMSCRIPTEN)
    # Back ends compiled out of the browser build (EGL, OpenAL) leave private fields unused; gcc,
    # which the native builds use, has no such warning either.
    target_compile_options(hexgrove_options INTERFACE -Wno-unused-private-field)
  endif()
  if(HEXGROVE_WERROR)
    target_compile_options(hexgrove_options INTERFACE -Werror)
  endif()
  if(HEXGROVE_SANITIZE)
    # float-cast-overflow (a double converted to a number type that cannot hold it) is not part of
    # GCC's "undefined"; it is named so both compilers check it. CI builds this with clang, whose
    # UBSan also checks array bounds it can see locally.
    set(hexgrove_sanitizers address,undefined,float-cast-overflow)
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      set(hexgrove_sanitizers ${hexgrove_sanitizers},local-bounds)
    endif()
    target_compile_options(hexgrove_options INTERFACE -fsanitize=${hexgrove_sanitizers} -fno-omit-frame-pointer
                           -fno-sanitize-recover=all)
    target_link_options(hexgrove_options INTERFACE -fsanitize=${hexgrove_sanitizers})
  endif()
endif()

# Globs one folder's sources into a static library; new files need no CMake edit.
function(hexgrove_glob_sources out_var folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()

# A program that also runs under node in the browser build (the tests, `hexgrove sim`): the host's
# files through node's own file system calls, compiled before main runs, and main's exit code
# handed to the process. Native builds need nothing more.
function(hexgrove_node_program target)
  if(EMSCRIPTEN)
    target_link_options(${target} PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0
                        -sEXIT_RUNTIME=1)
  endif()
endfunction()
