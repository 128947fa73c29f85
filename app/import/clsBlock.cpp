/*
 * Reads a block's name from its ini file and passes the block's ID and folder on to its terminal
 * list.
 */
#include "import/clsBlock.h"

#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"

bool clsBlock::LoadSetting()
{
    try {
        // Zero until the read has succeeded, so a read that throws leaves no revision from an
        // earlier one.
        m_setting.setRevision(0);
        clsIniFile ini(m_setting.FileName());
        clsIniBatch batch(ini);
        ini.setSection(QStringLiteral("BlockSetting"));
        m_name = ini.ReadStr(QStringLiteral("Name"), QString());
        m_setting.setRevision(ini.Revision());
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
    // Joined without a separator, so v must already end in "/".
    m_setting.setFileName(v + QStringLiteral("Block.ini"));
    m_tms.setDataDir(v);
}
