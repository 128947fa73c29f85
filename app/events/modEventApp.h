#pragma once

// The runner of the program-start event.

#include <QString>

class clsEvent;

// Shows "「<Name>」イベントの実行中．．．" as the second progress line, then
// starts the program of every setting that fires (modEventFire.h), each
// after a 1000 ms wait that keeps the interface served. In modes 0 and 1
// a fired setting without a path writes the history line
// "外部プログラムの実行失敗：実行パスが設定されていません。" of type 98
// without waiting; a start that fails writes
// "外部プログラム起動の失敗：" and the reason. event is a clsEventApp.
void gEventAppExec(clsEvent &event);

// Starts a program detached, without a shell: a text that names an
// executable file as a whole is started without arguments; otherwise the
// text is split as a command line (blanks separate, double quotes group,
// "" inside quotes is one quote) into the program and its arguments.
// "" when it started, else the reason.
QString gStartProgram(const QString &strCommandLine);
