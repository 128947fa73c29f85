#pragma once

// The body of main() for benchmarks that need a QApplication: offscreen
// unless a platform is set, then every benchmark asked for on the command
// line. `named` gives the application Kelvara's organisation and
// application names, for benchmarks whose path reads the user's own
// settings folders.

#include <QApplication>
#include <QByteArray>
#include <QString>

#include <benchmark/benchmark.h>

inline int gRunWidgetBenchmarks(int argc, char **argv, bool named = false)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (named) {
        QCoreApplication::setOrganizationName(QStringLiteral("Kelvara"));
        QCoreApplication::setApplicationName(QStringLiteral("Kelvara"));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
