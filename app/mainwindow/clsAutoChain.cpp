/*
 * Fills each step with a lambda that calls its subsystem; the order of the steps is up to the
 * caller.
 */
#include "mainwindow/clsAutoChain.h"

#include "alarm/modAlarm.h"
#include "core/modIniFileIO.h"
#include "import/modAuto.h"
#include "import/modAutoOption.h"
#include "mainwindow/modSysBack.h"
#include "web/modWebAsp.h"

// IsNewDataImported reads gIsAutoImported at each call, not once at construction.
clsAutoChain::clsAutoChain()
    : CheckUpdate([](bool b) { return gAutoCheckUpdate(b); }),
      ImportExec([] { gAutoImportExec(); }),
      IsNewDataImported([] { return gIsAutoImported; }),
      AnalyzeAlarms([] { gAnalyzeAlarms(); }),
      WriteAutoOption([] { return gWriteAutoOption(); }),
      ExecWebOutput([] { gExecWebOutput(); }),
      FinishAlarmPass([] { gFinishAlarmPass(); }),
      SysBackAuto([] { gSysBackAuto(); })
{
}
