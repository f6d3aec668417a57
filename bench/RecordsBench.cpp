// Sorting a large product structure by code: the numbered-code order against the C library's
// own order of numbers inside text (glibc's strverscmp) and the plain text order, and the text
// order against a plain byte order (strcmp). Run with --write-codes=PATH to write the same
// codes, one a line, for a comparison with other sorters (see records.sh).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "QZUserSettings/ProductStructItem.h"

namespace {

constexpr int kItemCount = 1'000'000;

// Product codes as a structure holds them: one to five dash-separated numbers without
// leading zeros, a fifth of them with a "-1" or "-2" suffix, and a few led by letters.
std::vector<CProductStructItem> makeItems()
{
    std::mt19937 random(42);
    std::uniform_int_distribution<int> segments(1, 5);
    std::uniform_int_distribution<int> number(1, 250);
    std::uniform_int_distribution<int> percent(0, 99);
    std::vector<CProductStructItem> items(kItemCount);
    for (CProductStructItem& item : items) {
        std::string code = percent(random) < 5 ? "GB" : "";
        code += std::to_string(number(random));
        for (int n = segments(random); n > 1; --n) code += "-" + std::to_string(number(random));
        int suffix = percent(random);
        if (suffix < 10)
            code += "-1";
        else if (suffix < 20)
            code += "-2";
        item.m_strCode = code.c_str();
    }
    return items;
}

const std::vector<CProductStructItem>& items()
{
    static const std::vector<CProductStructItem> all = makeItems();
    return all;
}

using Order = int (*)(const CProductStructItem*, const CProductStructItem*);

// Sorts pointers to the items, as a host sorts its array of items, once per iteration.
void sortBy(benchmark::State& state, Order order)
{
    std::vector<const CProductStructItem*> unsorted;
    for (const CProductStructItem& item : items()) unsorted.push_back(&item);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<const CProductStructItem*> sorted = unsorted;
        state.ResumeTiming();
        std::sort(sorted.begin(), sorted.end(), [order](auto a, auto b) { return order(a, b) < 0; });
        benchmark::DoNotOptimize(sorted.data());
    }
    state.SetItemsProcessed(state.iterations() * kItemCount);
}

void BM_SortByCodeNum(benchmark::State& state)
{
    sortBy(state, &CProductStructItem::CompByCodeNum);
}
void BM_SortByCode(benchmark::State& state)
{
    sortBy(state, &CProductStructItem::CompByCode);
}
// The cheapest order a host could sort its codes by: bytes compared as unsigned numbers.
int compareBytes(const CProductStructItem* first, const CProductStructItem* second)
{
    return std::strcmp(first->m_strCode, second->m_strCode);
}
void BM_SortByStrcmp(benchmark::State& state)
{
    sortBy(state, &compareBytes);
}

// The C library's order of text with numbers inside, as a host could sort codes without us.
int compareVersions(const CProductStructItem* first, const CProductStructItem* second)
{
    return strverscmp(first->m_strCode, second->m_strCode);
}
void BM_SortByStrverscmp(benchmark::State& state)
{
    sortBy(state, &compareVersions);
}

BENCHMARK(BM_SortByCodeNum)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SortByStrverscmp)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SortByCode)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SortByStrcmp)->Unit(benchmark::kMillisecond)->Iterations(3);

// Writes the codes one a line; false when the file cannot be written.
bool writeCodes(const char* path)
{
    std::FILE* file = std::fopen(path, "w");
    if (file == nullptr) return false;
    for (const CProductStructItem& item : items()) std::fprintf(file, "%s\n", item.m_strCode.c_str());
    return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const char kWriteCodes[] = "--write-codes=";
    if (argc == 2 && std::strncmp(argv[1], kWriteCodes, sizeof kWriteCodes - 1) == 0) {
        const char* path = argv[1] + sizeof kWriteCodes - 1;
        if (writeCodes(path)) return 0;
        std::perror(path);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
