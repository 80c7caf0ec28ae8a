# The browser build (emscripten): the host's header-only libraries and GoogleTest's sources,
# brought in without exposing the rest of /usr/include (host headers would shadow the
# emscripten system headers).
set(HEXGROVE_HOST_INCLUDE "/usr/include" CACHE PATH "Where the host's header-only libraries live")
set(HEXGROVE_GTEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest sources for the browser build")

# Every target of ours, GoogleTest included, shares the exception model: wasm exceptions.
add_compile_options(-fwasm-exceptions)
# Its clang has coroutines only under std::experimental and warns that they are deprecated there.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=4MB)

# One folder of links to just the header libraries we use, included as a system folder (GLM
# warns about C++20 volatile otherwise).
set(hexgrove_host_headers ${CMAKE_BINARY_DIR}/host_headers)
file(MAKE_DIRECTORY ${hexgrove_host_headers})
function(hexgrove_host_header_library target folder)
  if(NOT EXISTS ${HEXGROVE_HOST_INCLUDE}/${folder})
    message(FATAL_ERROR "${HEXGROVE_HOST_INCLUDE}/${folder} is missing; scripts/setup.sh installs it")
  endif()
  file(CREATE_LINK ${HEXGROVE_HOST_INCLUDE}/${folder} ${hexgrove_host_headers}/${folder} SYMBOLIC)
  if(NOT TARGET ${target})
    add_library(${target} INTERFACE IMPORTED)
    set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${hexgrove_host_headers})
  endif()
endfunction()
hexgrove_host_header_library(glm::glm glm)
hexgrove_host_header_library(nlohmann_json::nlohmann_json nlohmann)
hexgrove_host_header_library(hexgrove_stb_headers stb)
if(EXISTS ${HEXGROVE_HOST_INCLUDE}/CLI)
  hexgrove_host_header_library(CLI11::CLI11 CLI)
  set(CLI11_FOUND TRUE)
endif()

if(HEXGROVE_BUILD_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(${HEXGROVE_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
endif()
