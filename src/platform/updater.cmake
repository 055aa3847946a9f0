# zelmor_updater_platform: the updater's pieces of this platform behind
# http_client.hpp and installer.hpp: HTTPS on libcurl and the installer start
# of the Linux backend, with the ShellExecuteW texts and the Content-Length rule
# every backend shares.
find_package(CURL REQUIRED)
add_library(zelmor_updater_platform STATIC
  "${CMAKE_CURRENT_LIST_DIR}/shell_execute_errors.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/http_content_length.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/linux/http_client_curl.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/linux/installer_linux.cpp")
target_link_libraries(zelmor_updater_platform PUBLIC zelmor_platform_api zelmor_shell_core
  PRIVATE CURL::libcurl zelmor_warnings zelmor_sanitizers)
target_link_libraries(zelmor_updater_platform INTERFACE zelmor_sanitizers)
