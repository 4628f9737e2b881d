# The library's windows: their sources join vumo_library_impl, their resource script vumo_library.
add_subdirectory(windows)
