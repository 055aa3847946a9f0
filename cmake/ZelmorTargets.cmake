# Warnings and sanitizers are INTERFACE targets linked PRIVATE by every
# target of ours, so third-party headers and consumers are left alone.
add_library(zelmor_warnings INTERFACE)
target_compile_options(zelmor_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wconversion -Wshadow)
# Clang's -Wconversion also warns of sign changes, which GCC's leaves out in
# C++; both compilers keep one set, so what builds on one builds on the other.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  target_compile_options(zelmor_warnings INTERFACE -Wno-sign-conversion)
endif()
if(ZELMOR_WERROR)
  target_compile_options(zelmor_warnings INTERFACE -Werror)
endif()

add_library(zelmor_sanitizers INTERFACE)
# ZELMOR_SANITIZED tells code that a sanitizer runtime owns the address space
# (clang, unlike GCC, has no __SANITIZE_ADDRESS__ for it).
if(ZELMOR_FUZZ OR ZELMOR_SANITIZE OR ZELMOR_TSAN)
  target_compile_definitions(zelmor_sanitizers INTERFACE ZELMOR_SANITIZED)
endif()
if(ZELMOR_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ZELMOR_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang)")
  endif()
  # Every library carries the fuzzer's coverage hooks; only the fuzz targets
  # link libFuzzer itself (fuzz/CMakeLists.txt). The unit tests of the same
  # build are compiled without the hooks: nothing reads their coverage.
  target_compile_options(zelmor_sanitizers INTERFACE
    $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,STATIC_LIBRARY>:-fsanitize=fuzzer-no-link>
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(zelmor_sanitizers INTERFACE -fsanitize=address,undefined)
elseif(ZELMOR_SANITIZE)
  target_compile_options(zelmor_sanitizers INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(zelmor_sanitizers INTERFACE -fsanitize=address,undefined)
elseif(ZELMOR_TSAN)
  # Asio's fences are invisible to ThreadSanitizer; GCC says so on every use.
  target_compile_options(zelmor_sanitizers INTERFACE -fsanitize=thread -fno-omit-frame-pointer -Wno-tsan)
  target_link_options(zelmor_sanitizers INTERFACE -fsanitize=thread)
endif()

# zelmor_sources(VAR DIR PATTERN): the files matching PATTERN directly inside
# DIR. A folder that is missing or holds none of them is a broken checkout,
# so the configure step stops there instead of building a program without it.
function(zelmor_sources var dir pattern)
  if(NOT IS_DIRECTORY "${dir}")
    message(FATAL_ERROR "Expected folder ${dir} is missing.")
  endif()
  file(GLOB found CONFIGURE_DEPENDS "${dir}/${pattern}")
  if(NOT found)
    message(FATAL_ERROR "Expected ${pattern} files in ${dir}, found none.")
  endif()
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# zelmor_library(NAME DIR [DEPS ...]): a static library of every .cpp directly
# inside DIR, with src/ as the include root so headers are named "engine/...",
# "service/..." and so on.
function(zelmor_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  zelmor_sources(sources "${dir}" "*.cpp")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE zelmor_warnings zelmor_sanitizers)
  target_link_libraries(${name} INTERFACE zelmor_sanitizers)
endfunction()

# zelmor_tool(NAME DIR DEPS...): an executable of every .cpp inside DIR.
function(zelmor_tool name dir)
  zelmor_sources(sources "${dir}" "*.cpp")
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} zelmor_warnings zelmor_sanitizers)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}")
endfunction()
