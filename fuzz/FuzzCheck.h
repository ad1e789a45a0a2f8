#pragma once

#include <cstdio>
#include <cstdlib>

// A property every accepted input must keep; a breach aborts, so that libFuzzer saves the input.
#define QE_FUZZ_CHECK(condition)                                                                             \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);               \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)
