#include "import/clsBlock.h"

#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"

bool clsBlock::LoadSetting()
{
    try {
        m_settingRevision = 0;
        clsIniFile ini(m_dataDir + QStringLiteral("Block.ini"));
        clsIniBatch batch(ini);
        ini.setSection(QStringLiteral("BlockSetting"));
        m_name = ini.ReadStr(QStringLiteral("Name"), QString());
        m_settingRevision = ini.Revision();
        return true;
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("clsBlock.LoadSetting() Err = ") + gErrorDescription(e));
        return false;
    }
}

void clsBlock::setBlockID(const QString &v)
{
    m_blockId = v;
    m_tms.setBlockID(v);
}

void clsBlock::setDataDir(const QString &v)
{
    m_dataDir = v;
    m_tms.setDataDir(v);
}
