// Exports one plain function and registers no component.
extern "C" __declspec(dllexport) int something_else() {
    return 0;
}
