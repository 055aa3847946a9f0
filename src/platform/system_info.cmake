# zelmor_system_info: the system-information reader of this platform behind
# system_info.hpp. Only the Linux backend exists so far; a Windows backend
# adds its own sources here.
add_library(zelmor_system_info STATIC
  "${CMAKE_CURRENT_LIST_DIR}/linux/system_info_linux.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/linux/system_info_proc.cpp")
target_link_libraries(zelmor_system_info PUBLIC zelmor_platform_api PRIVATE zelmor_warnings zelmor_sanitizers)
target_link_libraries(zelmor_system_info INTERFACE zelmor_sanitizers)
