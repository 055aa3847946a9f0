# Tests of the platform layer; each concern describes its own in a file of its own.
foreach(part shell)
  include("${CMAKE_CURRENT_LIST_DIR}/${part}.cmake")
endforeach()
