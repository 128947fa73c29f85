#pragma once

// The procedures that the automatic cycle calls, in one place, each bound
// by default to the subsystem that owns it. A test (or a later caller with
// other needs) can replace a step.

#include <functional>

class clsAutoChain
{
public:
    clsAutoChain();

    std::function<bool(bool)> CheckUpdate;   // gAutoCheckUpdate
    std::function<void()> ImportExec;        // gAutoImportExec
    std::function<bool()> IsNewDataImported; // gIsAutoImported
    std::function<void()> AnalyzeAlarms;     // gAnalyzeAlarms
    std::function<bool()> WriteAutoOption;   // gWriteAutoOption
    std::function<void()> ExecWebOutput;     // gExecWebOutput
    std::function<void()> FinishAlarmPass;   // gFinishAlarmPass
    std::function<void()> SysBackAuto;       // gSysBackAuto
};
