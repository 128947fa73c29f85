#include <cstdio>

// Until the main window is built the program only says so.
int main()
{
    std::fputs("Kelvara cannot start yet: the main window is not built.\n", stderr);
    return 1;
}
