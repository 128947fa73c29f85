#pragma once

// The data folder of one collection program, built for a test: the
// block-organised folders ("BlockList.ini", block folders with "Block.ini"
// and "TerminalList.ini", terminal folders with "Terminal.ini" and the data
// file), the XML logger lists with their logger folders and "NamaData.csv",
// and "last_update.ini". Every file is CP932 with CR LF line ends, as the
// collection programs write them. Each call rewrites the files it touches
// at once, so a test can load the folder after any step.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

class CollectionFixture
{
public:
    // The program folder (created, with its parents).
    explicit CollectionFixture(const QString &dir);

    // The program folder, with a final "/".
    QString dir() const { return m_dir; }
    // A path inside the program folder.
    QString path(const QString &relative) const { return m_dir + relative; }

    // ---- Block-organised folders ----------------------------------------
    // Lists the block at the end of "BlockList.ini" (twice when called twice)
    // and, the first time, writes its "Block.ini" and "TerminalList.ini".
    void addBlock(const QString &blockId, const QString &name = QString());
    // Lists a terminal at the end of the block's "TerminalList.ini" and
    // writes its folder: "Terminal.ini" and, when rows are given, the data
    // file TM<nn><letter>.csv.
    void addTerminal(const QString &blockId, int tmNum, const QString &isAB, const QString &serial,
                     const QStringList &rows = {}, const QString &name = QString(),
                     const QString &memo = QString());
    // The folder name of a terminal: "TM", the number with at least two
    // digits, the letter.
    static QString terminalId(int tmNum, const QString &isAB);
    QString terminalDataFile(const QString &blockId, int tmNum, const QString &isAB) const;

    // ---- XML logger lists -----------------------------------------------
    // Adds a logger to the list that writeLoggerList writes and, when rows
    // are given, writes its folder TM<serial><letter> with "NamaData.csv".
    void addLogger(const QString &serial, const QString &block, const QStringList &rows = {});
    // Writes the list, declared Shift_JIS: fileName "TmList.xml" with items
    // "TmItem" (Corvane2) or "TMList.xml" with items "TM" (Pemrose). Each
    // item has a "Name", "SerialNum" and "Block" child.
    void writeLoggerList(const QString &fileName, const QString &itemName) const;
    void writeCorvane2List() const { writeLoggerList(QStringLiteral("TmList.xml"), QStringLiteral("TmItem")); }
    void writePemroseList() const { writeLoggerList(QStringLiteral("TMList.xml"), QStringLiteral("TM")); }
    QString loggerDataFile(const QString &serial, const QString &letter) const;

    // "last_update.ini": the stamp "yyyy/mm/dd hh:nn:ss" as its first line.
    void writeLastUpdate(const QDateTime &stamp) const;

    // Any file of the folder with the given text, in CP932 with CR LF line
    // ends (LF in the text becomes CR LF), for damaged or unusual files.
    void writeText(const QString &relative, const QString &text) const;
    // An INI text: "[section]" and "key=value" lines.
    static QString iniText(const std::vector<std::pair<QString, std::vector<std::pair<QString, QString>>>> &sections);

private:
    struct Terminal
    {
        int num;
        QString isAB;
    };
    struct Block
    {
        QString id;
        std::vector<Terminal> terminals;
    };
    struct Logger
    {
        QString serial;
        QString block;
    };
    Block &myBlock(const QString &blockId);
    void myWriteBlockList() const;
    void myWriteTerminalList(const Block &block) const;

    QString m_dir;
    QStringList m_listed;            // "BlockList.ini" entries, in order
    std::vector<Block> m_blocks;     // one per block folder
    std::vector<Logger> m_loggers;
};
