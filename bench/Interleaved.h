// Repetitions that take turns in random order, so that a busy moment of this
// shared machine does not land on one side of a comparison only.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace affine {

// benchmark::Initialize with random interleaving on, unless the command line
// sets it itself. False when an argument is not Google Benchmark's (said on
// stderr). The arguments outlive the call, as the library keeps them.
inline bool InitializeInterleaved(int argc, char** argv)
{
    static std::string interleave = "--benchmark_enable_random_interleaving=true";
    static std::vector<char*> args;
    args.assign(argv, argv + argc);
    if (std::none_of(args.begin(), args.end(),
                     [](const char* a) { return std::strncmp(a, "--benchmark_enable_random_interleaving", 38) == 0; }))
        args.insert(args.begin() + 1, interleave.data());
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    return !benchmark::ReportUnrecognizedArguments(count, args.data());
}

} // namespace affine
