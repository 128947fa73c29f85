#include "import/clsXmlTerminals.h"

#include "core/KvError.h"
#include "core/modCp932.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "import/modCollectionList.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <memory>
#include <optional>
#include <vector>

namespace {

// One item element as the file gives it: the text of its first "SerialNum"
// and of its first "Block" child, when it has them.
struct ItemTexts
{
    std::optional<QString> serial;
    std::optional<QString> block;
};

// True when the XML declaration names Shift_JIS (or one of its names), so
// that the text is decoded with the CP932 conversion before it is parsed.
bool isDeclaredShiftJis(const QByteArray &bytes)
{
    if (!bytes.startsWith("<?xml"))
        return false;
    const qsizetype end = bytes.indexOf("?>");
    if (end < 0)
        return false;
    static const QRegularExpression re(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(bytes.left(end)));
    if (!m.hasMatch())
        return false;
    static const QStringList names = {
        QStringLiteral("shift_jis"), QStringLiteral("shift-jis"), QStringLiteral("sjis"),
        QStringLiteral("x-sjis"), QStringLiteral("cp932"), QStringLiteral("windows-31j"),
        QStringLiteral("ms_kanji"), QStringLiteral("csshiftjis"),
    };
    return names.contains(m.captured(1).toLower());
}

// Reads the whole document, then gives its items in document order. False
// for a document that is not well-formed or holds a DTD: no DTD is read,
// so no entity but the predefined ones is ever expanded.
bool readItems(const QByteArray &bytes, const QString &itemName, std::vector<ItemTexts> &items)
{
    QXmlStreamReader reader;
    if (isDeclaredShiftJis(bytes))
        reader.addData(gFromCp932(bytes));   // a text input: the declaration is not looked at again
    else
        reader.addData(bytes);

    // One frame per open element: the item it is (or -1), and the item
    // field whose text it gives (its own text and that of its descendants).
    struct Frame
    {
        qsizetype item = -1;
        qsizetype fieldOf = -1;        // the item whose field this element gives
        bool isSerial = false;         // SerialNum, else Block
    };
    const auto field = [&items](const Frame &f) -> std::optional<QString> & {
        ItemTexts &t = items[size_t(f.fieldOf)];
        return f.isSerial ? t.serial : t.block;
    };
    std::vector<Frame> open;
    bool hasRoot = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            return false;
        case QXmlStreamReader::StartElement: {
            Frame f;
            const QStringView name = reader.name();
            if (!open.empty() && open.back().item >= 0) {
                const qsizetype parent = open.back().item;
                const ItemTexts &p = items[size_t(parent)];
                if ((name == u"SerialNum" && !p.serial) || (name == u"Block" && !p.block)) {
                    f.fieldOf = parent;
                    f.isSerial = name == u"SerialNum";
                    field(f).emplace();
                }
            }
            if (name == itemName) {
                f.item = qsizetype(items.size());
                items.emplace_back();
            }
            open.push_back(f);
            hasRoot = true;
            break;
        }
        case QXmlStreamReader::EndElement:
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            for (const Frame &f : open)
                if (f.fieldOf >= 0)
                    *field(f) += reader.text();
            break;
        default:
            break;
        }
    }
    return hasRoot && !reader.hasError();
}

} // namespace

QString clsXmlTerminals::myLoggerDir(const clsXmlTerminal &t) const
{
    return gPathJoin(m_dataDir, t.TmID() + QLatin1Char('/'));
}

bool clsXmlTerminals::LoadTerminalList()
{
    const QString errLine = m_className + QStringLiteral(".LoadTerminalList() Err = ");
    std::vector<ItemTexts> items;
    {
        QFile file(gPathJoin(m_dataDir, m_fileName));
        if (!file.open(QIODevice::ReadOnly)) {
            gLogDebug.Add(1, errLine);
            return false;
        }
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError || !readItems(bytes, m_itemName, items)) {
            gLogDebug.Add(1, errLine);
            return false;
        }
    }
    try {
        for (const ItemTexts &item : items) {
            if (!item.serial || !item.block)
                throw KvError(KvMsg::ObjectNotSet());
            const QString &serial = *item.serial;
            const QString letter = (*item.block == u"A" || *item.block == u"B") ? *item.block : QString();
            if (!gIsSafeNamePart(serial)) {
                gLogDebug.Add(1, m_className + QStringLiteral(".LoadTerminalList() Bad SerialNum = ") + serial);
                continue;
            }
            Add(serial, letter);
        }
        return true;
    } catch (const std::exception &e) {
        gLogDebug.Add(1, errLine + gErrorDescription(e));
        return false;
    }
}

clsXmlTerminal *clsXmlTerminals::Add(const QString &strSerialNum, const QString &strIsAB)
{
    if (m_letters.Conflicts(strSerialNum, strIsAB))
        return nullptr;
    gCheckCollectionListCount(Count() + 1);
    auto logger = std::make_unique<clsXmlTerminal>();
    logger->setSerialNum(strSerialNum);
    logger->setIsAB(strIsAB);
    if (Item(logger->TmID()))
        throw KvError(QStringLiteral("このキーは既にコレクションの要素に割り当てられています。"));
    logger->setDataDir(myLoggerDir(*logger));
    clsXmlTerminal *p = myAppend(std::move(logger));
    m_letters.Insert(strSerialNum, strIsAB);
    m_bySerial[strSerialNum].append(p);
    return p;
}

clsXmlTerminal *clsXmlTerminals::GetTerminalFromSN(const QString &strSerialNum, const QString &strIsAB) const
{
    const auto it = m_bySerial.constFind(strSerialNum);
    if (it == m_bySerial.cend())
        return nullptr;
    for (clsXmlTerminal *t : it.value())
        if (gIsLoggerMatch(t->SerialNum(), t->IsAB(), strSerialNum, strIsAB))
            return t;
    return nullptr;
}

qint16 clsXmlTerminals::GetTerminalNumFromSN(const QString &strSerialNum, const QString &strIsAB) const
{
    qint16 n = 0;
    const auto it = m_bySerial.constFind(strSerialNum);
    if (it == m_bySerial.cend())
        return 0;
    for (const clsXmlTerminal *t : it.value())
        if (gIsLoggerMatch(t->SerialNum(), t->IsAB(), strSerialNum, strIsAB) && n < kMaxCollectionListCount)
            ++n;
    return n;
}
