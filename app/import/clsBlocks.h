#pragma once

// The model of one block-organised collection folder (the program folder):
// its blocks in the order of "BlockList.ini", keyed by block ID, each with
// its terminals. It is built, asked and dropped within one import run and
// never written back.

#include "core/clsIniRevision.h"
#include "import/clsBlock.h"
#include "model/clsOrderedList.h"

#include <QString>

#include <functional>

class clsBlocks : public clsOrderedList<clsBlock, &clsBlock::BlockID>
{
public:
    // The program folder; set with one final "/" added unless it has one
    // ("" stays "").
    QString DataDir() const { return m_dataDir; }
    void setDataDir(const QString &v);

    // Empties the list and adds every block of "BlockList.ini"; a listed
    // duplicate is skipped, and so is an ID that could not be a folder name
    // (with a debug line). A count that does not convert gives False with
    // its debug line; the blocks read before it stay.
    bool LoadBlockList();
    // A new block at the end, or nullptr when a block of that ID exists.
    // An empty ID gets "BL" and four digits of the clock (hundredths of a
    // second since midnight), made again after 50 ms while a block has it.
    // Throws KvError when no ID is left or the list is full.
    clsBlock *Add(const QString &strBlockID);
    void Clear();

    // True when the last LoadBlockList and every LoadSetting and
    // LoadTerminalList of its blocks and terminals since read their files
    // whole, each file is as it was then (clsIniFile::Revision: the settings
    // cache's own checks), and no block ID was made up since the last load
    // (a made-up ID depends on the clock). A list for which it is True
    // would load again into the same blocks and terminals. False before a
    // load.
    bool IsUnchanged() const;

    // By full path ID ("BL0001-TM03A"); nullptr when a piece is missing or
    // names nothing.
    clsTerminal *GetTerminal(const QString &strFullPathID) const;
    clsBlock *GetBlock(const QString &strFullPathID) const;
    // The first terminal, in block order and then terminal order, whose
    // serial number and letter equal the given ones exactly; an empty
    // serial number never matches.
    clsTerminal *GetTerminalFromSN(const QString &strSerialNum, const QString &strIsAB) const;
    // How many terminals match (at most 32767).
    qint16 GetTerminalNumFromSN(const QString &strSerialNum, const QString &strIsAB) const;

    // The wait before a taken clock ID is made again; an empty function
    // brings back the real wait (tests replace it, so that they do not wait).
    static void setIdWait(std::function<void(qint32)> wait);

private:
    QString myMakeBlockID();

    QString m_dataDir;
    qint32 m_idWaits = 0;   // waits for the clock since the last load or Clear
    clsIniRevision m_list{QStringLiteral("BlockList.ini")};   // in the program folder
    bool m_madeIds = false;       // an ID made up since the last load or Clear
};
