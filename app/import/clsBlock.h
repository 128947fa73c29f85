#pragma once

// One block of a block-organised collection folder: its folder, named by
// the block ID, holds "Block.ini", "TerminalList.ini" and one folder per
// terminal.

#include "core/clsIniRevision.h"
#include "import/clsTerminals.h"

#include <QString>

class clsBlock
{
public:
    clsBlock() = default;
    clsBlock(const clsBlock &) = delete;
    clsBlock &operator=(const clsBlock &) = delete;

    // Reads Name from "Block.ini" ("BlockSetting"); a missing file or key
    // gives "". False with its debug line on failure.
    bool LoadSetting();
    // The revision (clsIniFile::Revision) of "Block.ini" that LoadSetting
    // read, 0 before it did; whether the file is as that read found it.
    quint64 SettingRevision() const { return m_setting.Revision(); }
    bool IsSettingUnchanged() const { return m_setting.IsUnchanged(); }
    // The block folder: the program folder, BlockID and "/".
    QString DataDir() const { return m_dataDir; }
    qint16 Index() const { return m_index; }
    QString Name() const { return m_name; }
    void setName(const QString &v) { m_name = v; }
    QString BlockID() const { return m_blockId; }
    clsTerminals &TMs() { return m_tms; }
    const clsTerminals &TMs() const { return m_tms; }

    // Set by the block list when it adds the block; the ID and the folder
    // go to the terminal list too.
    void setIndex(qint32 v) { m_index = static_cast<qint16>(v); }
    void setBlockID(const QString &v);
    void setDataDir(const QString &v);

private:
    QString m_dataDir;
    qint16 m_index = 0;
    QString m_name;
    QString m_blockId;
    clsIniRevision m_setting{QStringLiteral("Block.ini")};   // in the block folder
    clsTerminals m_tms;
};
