# Warnings and sanitizers are INTERFACE targets linked PRIVATE by every
# target of ours, so third-party headers and consumers are left alone.
add_library(zelmor_warnings INTERFACE)
target_compile_options(zelmor_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wconversion -Wshadow)
if(ZELMOR_WERROR)
  target_compile_options(zelmor_warnings INTERFACE -Werror)
endif()

add_library(zelmor_sanitizers INTERFACE)
if(ZELMOR_SANITIZE)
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
