// What every test program but the math library's does at its start: the environment every test
// expects, then the tests. Each program's entry (GameMain.cpp, EngineMain.cpp) calls it.
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    // The program leaves its scene to the process's end on purpose; leaks are not what these runs look for.
    return "detect_leaks=0";
}

namespace ZEL::TestKit {

int RunTests(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace ZEL::TestKit
