// The resolution of a page's custom properties for print over style sheets written to hurt:
// each case's time, and the peak of the heap the resolution takes on top of the page (counted
// by the allocation functions of this program), against a bound of a second and 100 MB.
#include "platform/printing/detail/CustomProperties.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <malloc.h>
#include <new>
#include <string>

namespace {

std::atomic<std::size_t> g_live{0};
std::atomic<std::size_t> g_peak{0};

void* Allocate(std::size_t size)
{
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    const std::size_t live = g_live += malloc_usable_size(p);
    for (std::size_t peak = g_peak.load();
         live > peak && !g_peak.compare_exchange_weak(peak, live);)
        ;
    return p;
}

void Free(void* p) noexcept
{
    if (p == nullptr)
        return;
    g_live -= malloc_usable_size(p);
    std::free(p);
}

} // namespace

void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}
void operator delete(void* p) noexcept
{
    Free(p);
}
void operator delete[](void* p) noexcept
{
    Free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    Free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    Free(p);
}

namespace {

std::string N(int i)
{
    return std::to_string(i);
}

// :root { --a0: red; --a1: var(--a0) var(--a0); ... } p { color: var(--a22); }
std::string DoublingChain()
{
    std::string s = ":root{--a0: red;";
    for (int i = 1; i <= 22; ++i)
        s += " --a" + N(i) + ": var(--a" + N(i - 1) + ") var(--a" + N(i - 1) + ");";
    return s + "} p{color: var(--a22);}";
}

std::string Chain(int length)
{
    std::string s = ":root{--a0: red;";
    for (int i = 1; i < length; ++i)
        s += " --a" + N(i) + ": var(--a" + N(i - 1) + ");";
    return s + "}";
}

std::string LongChain()
{
    return Chain(30000) + " p{color: var(--a29999);}";
}

// p{color: var(--x, var(--x, ... red)))} of about `bytes`.
std::string NestedFallbacks(std::size_t bytes)
{
    const std::size_t levels = bytes / 10;
    std::string s = "p{color: ";
    for (std::size_t i = 0; i < levels; ++i)
        s += "var(--x, ";
    return s + "red" + std::string(levels, ')') + ";}";
}

std::string NestedMedia(std::size_t bytes)
{
    const std::size_t levels = bytes / 15;
    std::string s = ":root{--a: red;}";
    for (std::size_t i = 0; i < levels; ++i)
        s += "@media print {";
    return s + "p{color: var(--a);}" + std::string(levels, '}');
}

std::string ManyUsesOfAChain()
{
    std::string s = Chain(1000);
    for (int i = 0; i < 1000; ++i)
        s += " .c" + N(i) + "{color: var(--a999);}";
    return s;
}

void Resolve(benchmark::State& state, const std::function<std::string()>& sheet)
{
    const std::string page = "<html><head><style>" + sheet() +
                             "</style></head><body><p>x</p>"
                             "</body></html>";
    std::size_t peak = 0;
    std::size_t out = 0;
    for (auto _ : state) {
        const std::size_t before = g_live.load();
        g_peak = before;
        const auto resolved = platform::printing::detail::ResolveCustomPropertiesInPage(page);
        peak = std::max(peak, g_peak.load() - before);
        out = resolved ? resolved->size() : 0;
        benchmark::DoNotOptimize(resolved);
    }
    state.counters["page_KB"] = static_cast<double>(page.size()) / 1000.0;
    state.counters["out_KB"] = static_cast<double>(out) / 1000.0;
    state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
}

} // namespace

BENCHMARK_CAPTURE(Resolve, doubling_chain_23_levels, DoublingChain)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Resolve, chain_30000_long, LongChain)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Resolve, nested_fallbacks_100KB, [] {
    return NestedFallbacks(100000);
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Resolve, nested_fallbacks_1MB, [] {
    return NestedFallbacks(1000000);
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Resolve, nested_media_150KB, [] {
    return NestedMedia(150000);
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Resolve, nested_media_1500KB, [] {
    return NestedMedia(1500000);
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Resolve, uses_1000_of_a_chain_1000_long, ManyUsesOfAChain)
    ->Unit(benchmark::kMillisecond);
