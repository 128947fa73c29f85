#pragma once

// The offscreen platform is told its screen before the application starts:
// 1280 x 800 pixels at 96 dpi (the smallest the program is used on), windows
// with frames. On another platform (an X display with its window manager)
// the checks run on the screen at hand. Holds whether the screen was set.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <fstream>
#include <string>

inline const bool s_smallScreenSet = [] {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "offscreen")
        return false;
    // Written beside and renamed into place: tests that run at once never
    // read a file another is writing.
    const std::string path = QDir::tempPath().toStdString() + "/kelvara-test-screen-1280x800.json";
    const std::string writing = path + "." + std::to_string(QCoreApplication::applicationPid());
    std::ofstream(writing) << R"({"windowFrameMargins": true, "screens": [{"name": "small", "x": 0, "y": 0,)"
                              R"( "width": 1280, "height": 800, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    std::rename(writing.c_str(), path.c_str());
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QByteArray::fromStdString(path));
    return true;
}();
