/*
 * Writes the files of a collection program's folder from what a test has added so far. The add
 * methods note blocks, terminals and loggers in memory; the block and terminal lists are written
 * again in full after each addition, while the logger list waits for writeLoggerList(). All text
 * goes through writeText(), which alone deals with line ends, encoding and missing folders.
 * iniText() and terminalId() give the INI layout and the folder names the other methods share.
 */
#include "CollectionFixture.h"

#include "core/modCp932.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The final slash is added when absent, because path() simply joins the two strings.
CollectionFixture::CollectionFixture(const QString &dir)
    : m_dir(dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/'))
{
    QDir().mkpath(m_dir);
}

void CollectionFixture::writeText(const QString &relative, const QString &text) const
{
    const QString p = path(relative);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QString crlf = text;
    // CR LF is first brought down to LF; replacing LF directly would turn an existing CR LF into
    // CR CR LF.
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // Opened without text mode, so the line ends made above reach the file unaltered on every
    // platform.
    QFile f(p);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(gToCp932(crlf));
}

QString CollectionFixture::iniText(
    const std::vector<std::pair<QString, std::vector<std::pair<QString, QString>>>> &sections)
{
    QString text;
    for (const auto &[section, keys] : sections) {
        text += QLatin1Char('[') + section + QStringLiteral("]\n");
        for (const auto &[key, value] : keys)
            text += key + QLatin1Char('=') + value + QLatin1Char('\n');
    }
    return text;
}

// Two is the least number of digits, not the most: 3 with "A" gives "TM03A", 120 gives "TM120A".
QString CollectionFixture::terminalId(int tmNum, const QString &isAB)
{
    return QStringLiteral("TM") + QStringLiteral("%1").arg(tmNum, 2, 10, QLatin1Char('0')) + isAB;
}

QString CollectionFixture::terminalDataFile(const QString &blockId, int tmNum, const QString &isAB) const
{
    const QString id = terminalId(tmNum, isAB);
    return path(blockId + QLatin1Char('/') + id + QLatin1Char('/') + id + QStringLiteral(".csv"));
}

// Finds the block or makes it, with an empty terminal list on disk. The reference points into
// m_blocks, so it holds only until another block is added. BlockList.ini is not touched: a block
// made through addTerminal() alone has a folder but is not listed.
CollectionFixture::Block &CollectionFixture::myBlock(const QString &blockId)
{
    for (Block &b : m_blocks)
        if (b.id == blockId)
            return b;
    m_blocks.push_back(Block{blockId, {}});
    myWriteTerminalList(m_blocks.back());
    return m_blocks.back();
}

void CollectionFixture::myWriteBlockList() const
{
    std::vector<std::pair<QString, std::vector<std::pair<QString, QString>>>> sections;
    sections.push_back({QStringLiteral("BlockList"), {{QStringLiteral("ListCount"), QString::number(m_listed.size())}}});
    // Sections are numbered from 1, and a block listed twice gets two of them with the same ID,
    // both counted in ListCount.
    for (qsizetype i = 0; i < m_listed.size(); ++i)
        sections.push_back({QStringLiteral("BlockIndex%1").arg(i + 1), {{QStringLiteral("BlockID"), m_listed[i]}}});
    writeText(QStringLiteral("BlockList.ini"), iniText(sections));
}

void CollectionFixture::myWriteTerminalList(const Block &block) const
{
    std::vector<std::pair<QString, std::vector<std::pair<QString, QString>>>> sections;
    sections.push_back({QStringLiteral("TerminalList"),
                        {{QStringLiteral("ListCount"), QString::number(block.terminals.size())}}});
    for (size_t i = 0; i < block.terminals.size(); ++i)
        sections.push_back({QStringLiteral("TmIndex%1").arg(i + 1),
                            {{QStringLiteral("TmNum"), QString::number(block.terminals[i].num)},
                             {QStringLiteral("IsAB"), block.terminals[i].isAB}}});
    writeText(block.id + QStringLiteral("/TerminalList.ini"), iniText(sections));
}

void CollectionFixture::addBlock(const QString &blockId, const QString &name)
{
    m_listed.append(blockId);
    myWriteBlockList();
    // The ID is already appended above, so a first listing counts 1. A repeat stops here, and the
    // name given with it is not used.
    if (m_listed.count(blockId) > 1)
        return;    // listed again; its folder is written
    writeText(blockId + QStringLiteral("/Block.ini"),
              iniText({{QStringLiteral("BlockSetting"), {{QStringLiteral("Name"), name}}}}));
    // Terminals added before the block was listed stay, since an existing entry is found and left
    // as it is.
    myBlock(blockId);
}

void CollectionFixture::addTerminal(const QString &blockId, int tmNum, const QString &isAB, const QString &serial,
                                    const QStringList &rows, const QString &name, const QString &memo)
{
    Block &block = myBlock(blockId);
    block.terminals.push_back(Terminal{tmNum, isAB});
    myWriteTerminalList(block);
    const QString folder = blockId + QLatin1Char('/') + terminalId(tmNum, isAB) + QLatin1Char('/');
    writeText(folder + QStringLiteral("Terminal.ini"),
              iniText({{QStringLiteral("TerminalSetting"),
                        {{QStringLiteral("Name"), name}, {QStringLiteral("Memo"), memo},
                         {QStringLiteral("LastSerialNum"), serial}}}}));
    // Without rows there is no data file at all, which is a different case for a test than an
    // empty one.
    if (!rows.isEmpty())
        writeText(folder + terminalId(tmNum, isAB) + QStringLiteral(".csv"), rows.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

void CollectionFixture::addLogger(const QString &serial, const QString &block, const QStringList &rows)
{
    // Noted even without rows, so a logger can be listed while it has no folder.
    m_loggers.push_back(Logger{serial, block});
    if (!rows.isEmpty())
        writeText(QStringLiteral("TM") + serial + block + QStringLiteral("/NamaData.csv"),
                  rows.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

QString CollectionFixture::loggerDataFile(const QString &serial, const QString &letter) const
{
    return path(QStringLiteral("TM") + serial + letter + QStringLiteral("/NamaData.csv"));
}

void CollectionFixture::writeLoggerList(const QString &fileName, const QString &itemName) const
{
    // The root element is named after the file: "TmList.xml" gives <TmList>, "TMList.xml" gives
    // <TMList>.
    const QString root = QFileInfo(fileName).completeBaseName();
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<") + root + QStringLiteral(">\n");
    int n = 0;
    for (const Logger &l : m_loggers) {
        // The first arg() fills both places of %1, the second the number. Serial and block go in
        // together, so a "%4" within a serial would not be replaced, and they are escaped so that
        // characters like "&" keep the XML well formed.
        xml += QStringLiteral("  <%1>\n    <Name>ロガー%2</Name>\n    <SerialNum>%3</SerialNum>\n    <Block>%4</Block>\n  </%1>\n")
                   .arg(itemName).arg(++n).arg(l.serial.toHtmlEscaped(), l.block.toHtmlEscaped());
    }
    xml += QStringLiteral("</") + root + QStringLiteral(">\n");
    writeText(fileName, xml);
}

void CollectionFixture::writeLastUpdate(const QDateTime &stamp) const
{
    // In Qt's format "MM" is the month and "mm" the minute, giving for example "2024/06/01
    // 09:00:00".
    writeText(QStringLiteral("last_update.ini"), stamp.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) + QLatin1Char('\n'));
}
