// SPDX-License-Identifier: GPL-3.0-or-later
// The main of benchmarks that draw with Qt: a GUI application on the
// offscreen platform, so that fonts and images work without a display.
#include <QGuiApplication>
#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
