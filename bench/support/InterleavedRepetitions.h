#pragma once

#include <benchmark/benchmark.h>
#include <vector>

// Initialises Google Benchmark with the repetitions of all benchmarks run in a shuffled order
// among each other, so that a slow spell of a shared machine falls on both sides of a ratio
// alike instead of on all repetitions of one side. A flag given on the command line still wins.
inline void initializeInterleaved(int& argc, char** argv)
{
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static std::vector<char*> args;
    args.assign(argv, argv + argc);
    args.insert(args.begin() + (argc > 0 ? 1 : 0), interleave);
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
}
