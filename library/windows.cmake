# The library's windows: their sources join vumo_library_impl, their resource script vumo_library.
#   target_sources(vumo_library_impl PRIVATE album_list_window.cpp …)
#   vumo_add_resources(vumo_library windows.rc)
