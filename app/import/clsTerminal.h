#pragma once

// One terminal of a block-organised collection folder: one logger, or one
// block of a two-block logger, with its folder named by the terminal ID.
// Its settings come from "Terminal.ini" in that folder, its rows from the
// data file beside it.

#include "core/clsIniRevision.h"

#include <QString>

class clsTerminal
{
public:
    // Reads Name, Memo and LastSerialNum from "Terminal.ini" ("TerminalSetting");
    // a missing file or key gives "". False with its debug line on failure.
    bool LoadSetting();
    // The revision (clsIniFile::Revision) of "Terminal.ini" that LoadSetting
    // read, 0 before it did; whether the file is as that read found it.
    quint64 SettingRevision() const { return m_setting.Revision(); }
    bool IsSettingUnchanged() const { return m_setting.IsUnchanged(); }
    // The terminal folder: the block folder, TmID and "/".
    QString DataDir() const { return m_dataDir; }
    qint16 Index() const { return m_index; }
    qint16 TmNum() const { return m_tmNum; }
    QString IsAB() const { return m_isAB; }
    QString Name() const { return m_name; }
    void setName(const QString &v) { m_name = v; }
    QString Memo() const { return m_memo; }
    void setMemo(const QString &v) { m_memo = v; }
    QString LastSerialNum() const { return m_lastSerialNum; }
    // "TM", the number with at least two digits, the letter (TM01, TM03A, TM123).
    QString TmID() const { return m_tmId; }
    QString BlockID() const { return m_blockId; }
    void setBlockID(const QString &v) { m_blockId = v; }
    // BlockID, "-", TmID.
    QString FullPathID() const { return m_blockId + QLatin1Char('-') + TmID(); }
    // DataDir, TmID, ".csv".
    QString GetDataFileName() const { return m_dataDir + TmID() + QStringLiteral(".csv"); }

    // Set by the terminal list when it adds or reorders the terminal.
    void setIndex(qint32 v) { m_index = static_cast<qint16>(v); }
    void setTmNum(qint16 v) { m_tmNum = v; myMakeTmID(); }
    void setIsAB(const QString &v) { m_isAB = v; myMakeTmID(); }
    void setDataDir(const QString &v);
    // LoadSetting reads it; the model's own users (and tests) may set it.
    void setLastSerialNum(const QString &v) { m_lastSerialNum = v; }

private:
    void myMakeTmID();

    QString m_dataDir;
    qint16 m_index = 0;
    qint16 m_tmNum = 0;
    QString m_isAB;
    QString m_name;
    QString m_memo;
    QString m_lastSerialNum;
    QString m_blockId;
    QString m_tmId = QStringLiteral("TM00");
    clsIniRevision m_setting{QStringLiteral("Terminal.ini")};   // in the terminal folder
};
