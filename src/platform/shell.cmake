# The desktop shell: zelmor_shell_core holds what needs no windowing system
# (capability, assets, colours, paths); zelmor_shell adds the request routing
# and shared plug-ins with the GTK 3 + WebKitGTK 4.1 backend under them.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ZELMOR_WEBKIT REQUIRED IMPORTED_TARGET gtk+-3.0 webkit2gtk-4.1)
pkg_check_modules(ZELMOR_BROTLIDEC REQUIRED IMPORTED_TARGET libbrotlidec)

set(_shell_dir "${CMAKE_CURRENT_SOURCE_DIR}")
add_library(zelmor_shell_core STATIC
  "${_shell_dir}/assets.cpp" "${_shell_dir}/capability.cpp" "${_shell_dir}/color.cpp"
  "${_shell_dir}/fatal.cpp" "${_shell_dir}/paths.cpp")
target_link_libraries(zelmor_shell_core PUBLIC zelmor_platform_api PkgConfig::ZELMOR_BROTLIDEC
  PRIVATE zelmor_warnings zelmor_sanitizers)
target_link_libraries(zelmor_shell_core INTERFACE zelmor_sanitizers)

# The page's bridge script, kept as a .js file and embedded as a string.
file(READ "${_shell_dir}/linux/bridge.js" _bridge_js)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_shell_dir}/linux/bridge.js")
file(CONFIGURE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/bridge_js.cpp" CONTENT
"namespace zelmor::platform::gtk {
extern const char* const kBridgeScript;
const char* const kBridgeScript = R\"zelmor_js(@_bridge_js@)zelmor_js\";
}
" @ONLY)

# The Linux backend's shell sources; its system reader and updater pieces
# belong to the targets of system_info.cmake and updater.cmake.
add_library(zelmor_shell STATIC
  "${_shell_dir}/linux/gtk_plugins.cpp" "${_shell_dir}/linux/gtk_reply.cpp"
  "${_shell_dir}/linux/gtk_shell.cpp" "${_shell_dir}/linux/gtk_window.cpp"
  "${_shell_dir}/linux/main_thread.cpp" "${_shell_dir}/linux/paths_linux.cpp"
  "${_shell_dir}/linux/thread_linux.cpp" "${_shell_dir}/linux/webview_settings_linux.cpp"
  "${_shell_dir}/linux/window_icon_linux.cpp"
  "${_shell_dir}/shell_core.cpp" "${_shell_dir}/core_plugins.cpp" "${CMAKE_CURRENT_BINARY_DIR}/bridge_js.cpp")
target_link_libraries(zelmor_shell PUBLIC zelmor_shell_core PkgConfig::ZELMOR_WEBKIT
  PRIVATE zelmor_warnings zelmor_sanitizers)
target_link_libraries(zelmor_shell INTERFACE zelmor_sanitizers)
