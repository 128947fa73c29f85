#pragma once

// The loggers that a collection program lists in an XML file of its data
// folder, in the file's order and keyed by TmID. The two programs that keep
// such a list differ only in the file's name and the item element's name:
// clsTerminals2 and clsTerminals3 give them. The list is built once and
// then only asked (the automatic import keeps it for its next run while the
// file stays unchanged); the file is never written.

#include "import/clsLoggerLetters.h"
#include "import/clsXmlTerminal.h"
#include "model/clsOrderedList.h"

#include <QHash>
#include <QString>

class clsXmlTerminals : public clsOrderedList<clsXmlTerminal, &clsXmlTerminal::TmID>
{
public:
    // className names the list in its debug lines.
    clsXmlTerminals(const QString &className, const QString &fileName, const QString &itemName)
        : m_className(className), m_fileName(fileName), m_itemName(itemName) {}

    // The program's data folder, kept as given.
    QString DataDir() const { return m_dataDir; }
    void setDataDir(const QString &v) { m_dataDir = v; }
    // Adds every item of the list file, at any depth in document order: the
    // text of its first "SerialNum" child and of its first "Block" child
    // ("A" or "B" kept, anything else ""). A conflicting item is skipped, and
    // so is a serial number that could not be a folder name (with a debug
    // line). A missing or malformed file, or one with a DTD, gives False
    // with its debug line and no logger; an item without one of the two
    // children stops the load with False, the loggers before it kept.
    bool LoadTerminalList();
    // A new logger at the end, or nullptr when a logger of that serial
    // number has the same letter, or either letter is "". A TmID already in
    // the list throws KvError.
    clsXmlTerminal *Add(const QString &strSerialNum, const QString &strIsAB);
    // The first logger whose serial number and letter equal the given ones
    // exactly; an empty serial number never matches.
    clsXmlTerminal *GetTerminalFromSN(const QString &strSerialNum, const QString &strIsAB) const;
    // How many loggers match (at most 32767).
    qint16 GetTerminalNumFromSN(const QString &strSerialNum, const QString &strIsAB) const;

    // The list file's name and its item element's name.
    QString FileName() const { return m_fileName; }
    QString ItemName() const { return m_itemName; }

private:
    QString myLoggerDir(const clsXmlTerminal &t) const;

    // Serial number -> the letters listed under it, and -> its loggers in
    // list order (a match needs the exact letter).
    clsLoggerLetters<QString> m_letters;
    QHash<QString, QVarLengthArray<clsXmlTerminal *, 2>> m_bySerial;
    QString m_className;
    QString m_fileName;
    QString m_itemName;
    QString m_dataDir;
};
