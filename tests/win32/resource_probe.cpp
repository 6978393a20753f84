// An empty GUI program that carries the program's resource script, for tst_resources.

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return 0; }
