// The program's own decimal conversions (util/DecimalText) against
// libstdc++'s std::to_chars and std::from_chars, which they replace so that
// every platform has the same: the formats the callers use (the lesson's
// shortest form, the read-outs' three decimals, the expression terms' 15
// digits) over 512 doubles as people type them (argument 0: up to seven
// digits, 1e-6 to 1e6) and 512 random bit patterns (argument 1), and reading
// back their shortest texts.
#include "bench/Interleaved.h"
#include "bench/MedianReporter.h"
#include "util/DecimalText.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

using namespace affine;

namespace {

constexpr int Repetitions = 9;
constexpr std::size_t Count = 512;

const std::vector<double>& Values(int set)
{
    static const std::vector<double> values[2] = {[] {
        std::vector<double> v;
        std::mt19937_64 random(5);
        while (v.size() < Count) {
            const long long digits = static_cast<long long>(random() % 2000001) - 1000000;
            const std::string text = std::to_string(digits) + "e" + std::to_string(int(random() % 7) - 6);
            v.push_back(ReadDecimal(text).Value);
        }
        return v;
    }(), [] {
        std::vector<double> v;
        std::mt19937_64 random(6);
        while (v.size() < Count) {
            const std::uint64_t bits = random();
            double d = 0;
            std::memcpy(&d, &bits, sizeof d);
            if (std::isfinite(d))
                v.push_back(d);
        }
        return v;
    }()};
    return values[set];
}

const std::vector<std::string>& Texts(int set)
{
    static const std::vector<std::string> texts[2] = {[] {
        std::vector<std::string> t;
        for (const double v : Values(0))
            t.push_back(ShortestDecimal(v));
        return t;
    }(), [] {
        std::vector<std::string> t;
        for (const double v : Values(1))
            t.push_back(ShortestDecimal(v));
        return t;
    }()};
    return texts[set];
}

template <typename F>
void WriteAll(benchmark::State& state, F write)
{
    const std::vector<double>& values = Values(static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (const double v : values)
            write(v);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Count));
}

template <typename... Format>
void StandardWrite(double v, Format... format)
{
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, format...);
    benchmark::DoNotOptimize(r.ptr);
    benchmark::ClobberMemory();
}

void BM_ShortestDecimal(benchmark::State& s)
{
    WriteAll(s, [](double v) { benchmark::DoNotOptimize(ShortestDecimal(v)); });
}
void BM_StdShortest(benchmark::State& s)
{
    WriteAll(s, [](double v) { StandardWrite(v); });
}
void BM_FixedDecimal3(benchmark::State& s)
{
    WriteAll(s, [](double v) { benchmark::DoNotOptimize(FixedDecimal(v, 3)); });
}
void BM_StdFixed3(benchmark::State& s)
{
    WriteAll(s, [](double v) { StandardWrite(v, std::chars_format::fixed, 3); });
}
void BM_ScientificDecimal14(benchmark::State& s)
{
    WriteAll(s, [](double v) { benchmark::DoNotOptimize(ScientificDecimal(v, 14)); });
}
void BM_StdScientific14(benchmark::State& s)
{
    WriteAll(s, [](double v) { StandardWrite(v, std::chars_format::scientific, 14); });
}

void BM_ReadDecimal(benchmark::State& state)
{
    const std::vector<std::string>& texts = Texts(static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (const std::string& t : texts)
            benchmark::DoNotOptimize(ReadDecimal(t).Value);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Count));
}
void BM_StdFromChars(benchmark::State& state)
{
    const std::vector<std::string>& texts = Texts(static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (const std::string& t : texts) {
            double v = 0;
            std::from_chars(t.data(), t.data() + t.size(), v);
            benchmark::DoNotOptimize(v);
        }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Count));
}

// Ours first, the standard library's second, in each pair.
const char* const Pairs[][2] = {{"BM_ShortestDecimal", "BM_StdShortest"},
                                {"BM_FixedDecimal3", "BM_StdFixed3"},
                                {"BM_ScientificDecimal14", "BM_StdScientific14"},
                                {"BM_ReadDecimal", "BM_StdFromChars"}};

// The console table as usual, then per conversion the medians and their ratio.
class TRatioReporter : public TMedianReporter {
public:
    using TMedianReporter::TMedianReporter;

    void PrintRatios() const
    {
        std::printf("\nMedians of %d repetitions, CPU nanoseconds per conversion:\n", Repetitions);
        for (const char* set : {"0", "1"}) {
            std::printf("  %s\n", *set == '0' ? "typed numbers" : "random bit patterns");
            for (const auto& pair : Pairs) {
                const auto ours = Medians.find(std::string(pair[0]) + "/" + set);
                const auto theirs = Medians.find(std::string(pair[1]) + "/" + set);
                if (ours == Medians.end() || theirs == Medians.end())
                    continue;
                // Nanoseconds per conversion: each iteration converts Count values.
                const double a = ours->second.GetAdjustedCPUTime() * 1000 / Count;
                const double b = theirs->second.GetAdjustedCPUTime() * 1000 / Count;
                std::printf("    %-24s %8.1f   %-20s %8.1f   ratio %6.2f\n", pair[0], a, pair[1], b, a / b);
            }
        }
        std::fflush(stdout);
    }
};

} // namespace

BENCHMARK(BM_ShortestDecimal)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(Repetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_StdShortest)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(Repetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_FixedDecimal3)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(Repetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_StdFixed3)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(Repetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_ScientificDecimal14)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(Repetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_StdScientific14)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(Repetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadDecimal)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(Repetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_StdFromChars)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(Repetitions)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    if (!InitializeInterleaved(argc, argv))
        return 1;
    TRatioReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Color
                                                  : benchmark::ConsoleReporter::OO_None);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
