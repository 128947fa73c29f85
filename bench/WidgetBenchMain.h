#pragma once

// The body of main() for benchmarks that need a QApplication: offscreen
// unless a platform is set, then every benchmark asked for on the command
// line.

#include <QApplication>
#include <QByteArray>

#include <benchmark/benchmark.h>

inline int gRunWidgetBenchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
