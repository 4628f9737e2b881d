// Holds Wine's server and desktop open between the programs that run on a desk, so that each starts at once.
#include <windows.h>

#include <cstdio>

int main() {
    GetDesktopWindow();
    std::puts("ready");
    std::fflush(stdout);
    Sleep(INFINITE);
}
