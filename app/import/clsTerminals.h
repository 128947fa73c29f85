#pragma once

// The terminals of one block, read from the block's "TerminalList.ini",
// keyed by terminal ID and kept by terminal number, then by letter in
// character-code order ("" before "A" before "B"). The terminal at
// position i has Index i.

#include "core/clsIniRevision.h"
#include "import/clsLoggerLetters.h"
#include "import/clsTerminal.h"
#include "model/clsOrderedList.h"

#include <QString>

#include <memory>

class clsTerminals : public clsOrderedList<clsTerminal, &clsTerminal::TmID>
{
public:
    QString BlockID() const { return m_blockId; }
    void setBlockID(const QString &v) { m_blockId = v; }
    // The block folder, with its separator; set by the block.
    QString DataDir() const { return m_dataDir; }
    void setDataDir(const QString &v);

    // Adds every terminal that "TerminalList.ini" lists; a later entry that
    // conflicts with an earlier one is skipped, and so is one whose letter
    // could not be a folder name (with a debug line). A count or number that
    // does not convert gives False with its debug line; the terminals read
    // before it stay.
    bool LoadTerminalList();
    // The revision (clsIniFile::Revision) of "TerminalList.ini" that the
    // last LoadTerminalList read, 0 before one read it whole; whether the
    // file is as that read found it.
    quint64 ListRevision() const { return m_list.Revision(); }
    bool IsListUnchanged() const { return m_list.IsUnchanged(); }
    // A new terminal in its place, or nullptr when a terminal of that
    // number has the same letter, or either letter is "". A terminal ID
    // already in the list (TM12 with "3" against TM123) throws KvError.
    clsTerminal *Add(qint16 intTmNum, const QString &strIsAB);

private:
    // A new terminal or nullptr (conflict), not placed yet.
    std::unique_ptr<clsTerminal> myMake(qint16 intTmNum, const QString &strIsAB);

    clsLoggerLetters<qint16> m_letters;
    QString m_blockId;
    QString m_dataDir;
    clsIniRevision m_list{QStringLiteral("TerminalList.ini")};   // in the block folder
};
