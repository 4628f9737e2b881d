// For standing between a library and a function that it imports.
#pragma once

namespace kit {

// From now on the loaded library `importer` calls `replacement` in place of the function `name` of `exporter`.
void replace_import(const wchar_t* importer, const wchar_t* exporter, const char* name, void* replacement);

} // namespace kit
