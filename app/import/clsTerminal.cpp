/*
 * Keeps one terminal's ID, folder and settings in step: a change of number or letter rebuilds the
 * ID, and a change of folder moves the settings file's name with it.
 */
#include "import/clsTerminal.h"

#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modNumberText.h"

// The folder does not follow a new ID; setDataDir has to be called again.
void clsTerminal::myMakeTmID()
{
    m_tmId = QStringLiteral("TM") + gFormatZeroPadded(m_tmNum, 2) + m_isAB;
}

void clsTerminal::setDataDir(const QString &v)
{
    m_dataDir = v;
    m_setting.setFileName(v + QStringLiteral("Terminal.ini"));
}

bool clsTerminal::LoadSetting()
{
    try {
        // Zero until all keys are read, so a failed load leaves no revision behind.
        m_setting.setRevision(0);
        clsIniFile ini(m_setting.FileName());
        clsIniBatch batch(ini);
        ini.setSection(QStringLiteral("TerminalSetting"));
        m_name = ini.ReadStr(QStringLiteral("Name"), QString());
        m_memo = ini.ReadStr(QStringLiteral("Memo"), QString());
        m_lastSerialNum = ini.ReadStr(QStringLiteral("LastSerialNum"), QString());
        m_setting.setRevision(ini.Revision());
        return true;
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("clsTerminal.LoadSetting() Err = ") + gErrorDescription(e));
        return false;
    }
}
