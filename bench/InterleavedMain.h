// The main of the benchmark programs: their repetitions in a random
// interleaving, not one after the other, so that a shared machine's drift
// spreads over all of them.
#ifndef VELKORA_BENCH_INTERLEAVEDMAIN_H
#define VELKORA_BENCH_INTERLEAVEDMAIN_H

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

inline int runInterleaved(std::vector<char*> args)
{
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.push_back(interleave.data());
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#endif
