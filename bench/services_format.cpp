// Speed of the number forms that every file writer calls once per value: the
// solver command file writes a few per vertex, a MODFLOW package one per cell.
#include "base/FormatPrintf.h"
#include "base/NumberFormat.h"

#include <benchmark/benchmark.h>

namespace {

double valueAt(int i) { return 1234.5678 * (i % 1000) - 0.00012345 * i; }

void formatExponentPicture(benchmark::State &state)
{
    const QString picture = QStringLiteral("#.000000E+00 ");
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(quarn::formatNumber(valueAt(i++), picture));
}
BENCHMARK(formatExponentPicture);

void formatFixedPicture(benchmark::State &state)
{
    const QString picture = QStringLiteral("######0.00 ");
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(quarn::formatNumber(valueAt(i++), picture));
}
BENCHMARK(formatFixedPicture);

void printedNumber(benchmark::State &state)
{
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(quarn::printNumber(valueAt(i++)));
}
BENCHMARK(printedNumber);

void printfExponent(benchmark::State &state)
{
    const QString format = QStringLiteral("%1.6e");
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(quarn::FormatPrintf(format, {valueAt(i++)}));
}
BENCHMARK(printfExponent);

void readLeadingNumber(benchmark::State &state)
{
    const QString text = QStringLiteral("  1.234567890E+02  WL_000042");
    for (auto _ : state)
        benchmark::DoNotOptimize(quarn::valNumber(text));
}
BENCHMARK(readLeadingNumber);

} // namespace

BENCHMARK_MAIN();
