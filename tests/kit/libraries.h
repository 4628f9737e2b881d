// The test's plug-ins, loaded into the test program as the host loads them.
#pragma once

namespace kit {

// How far the start goes: the components are registered, they have read their settings, or they have started too.
enum class stage { loaded, initialised, started };

// Loads the libraries of the private program directory, with OLE set up, until it leaves the scope. The app_lifecycle
// hooks of the stage run at both ends. A second object after the first is a restart with the same settings file.
class loaded_libraries {
public:
    explicit loaded_libraries(stage reached = stage::loaded);
    ~loaded_libraries();
    loaded_libraries(const loaded_libraries&) = delete;
    loaded_libraries& operator=(const loaded_libraries&) = delete;

private:
    stage reached_;
};

} // namespace kit
