#pragma once
// Leak-checker suppressions for test binaries that open a GL window: the display server's client libraries
// and the software GL driver keep a few allocations for the life of the process. Include from exactly one
// source file of the binary.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libX11.so\nleak:libLLVM-15.so\nleak:swrast_dri.so\n";
}
