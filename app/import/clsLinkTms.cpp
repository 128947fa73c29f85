#include "import/clsLinkTms.h"

#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/modConvert.h"

#include <algorithm>

namespace {

const QString kTypeMismatch = QStringLiteral("型が一致しません。");

qint16 myToInt16(const QString &text)
{
    const auto v = gTextToInt(text);
    if (!v) {
        if (gIsNumeric(text))
            throw KvError(QStringLiteral("オーバーフローしました。"));
        throw KvError(kTypeMismatch);
    }
    return *v;
}

qint32 myToInt32(const QString &text)
{
    const auto v = gTextToLong(text);
    if (!v) {
        if (gIsNumeric(text))
            throw KvError(QStringLiteral("オーバーフローしました。"));
        throw KvError(kTypeMismatch);
    }
    return *v;
}

} // namespace

void clsLinkTms::myRenumber()
{
    for (qsizetype i = 0; i < qsizetype(m_items.size()); ++i)
        m_items[i]->setIndex(static_cast<qint16>(i + 1));
}

void clsLinkTms::LoadLinkList(clsIniFile &objIniFile)
{
    objIniFile.setSection(QStringLiteral("LinkSetting"));
    const qint16 n = myToInt16(objIniFile.ReadStr(QStringLiteral("LinkTmCount"), QStringLiteral("0")));
    const QString zeroText = gDateTimeToText(gZeroDate());
    for (qint32 i = 1; i <= n; ++i) {
        objIniFile.setSection(QStringLiteral("LinkTm") + QString::number(i));
        clsLinkTm *tm = Add();
        const QString dt = objIniFile.ReadStr(QStringLiteral("LastImportDateTime"), zeroText);
        const auto parsed = gTextToDateTime(dt);
        if (!parsed)
            throw KvError(kTypeMismatch);
        tm->setLastImportDateTime(*parsed);
        tm->setLinkFileName(objIniFile.ReadStr(QStringLiteral("LinkFileName"), QString()));
        tm->setLinkSerialNum(objIniFile.ReadStr(QStringLiteral("LinkSerialNum"), QString()));
        tm->setLinkIsAB(objIniFile.ReadStr(QStringLiteral("LinkIsAB"), QString()));
        const qint16 m = myToInt16(objIniFile.ReadStr(QStringLiteral("LinkChCount"), QStringLiteral("0")));
        for (qint32 j = 1; j <= m; ++j) {
            const QString num = QString::number(j);
            const qint32 sensNum = myToInt32(objIniFile.ReadStr(QStringLiteral("LinkSensNum") + num, num));
            clsLinkCh *ch = tm->LinkChs().Add(sensNum);
            if (!ch)
                throw KvError(QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。"));
            ch->setLinkChNum(myToInt32(objIniFile.ReadStr(QStringLiteral("LinkChNum") + num, QStringLiteral("1"))));
        }
    }
}

bool clsLinkTms::SaveLinkList(clsIniFile &objIniFile) const
{
    bool ok = true;
    objIniFile.setSection(QStringLiteral("LinkSetting"));
    ok &= objIniFile.WriteStr(QStringLiteral("LinkTmCount"), QString::number(Count()));
    for (const auto &tm : m_items) {
        objIniFile.setSection(QStringLiteral("LinkTm") + QString::number(tm->Index()));
        ok &= objIniFile.WriteStr(QStringLiteral("LastImportDateTime"), gDateTimeToText(tm->LastImportDateTime()));
        ok &= objIniFile.WriteStr(QStringLiteral("LinkFileName"), tm->LinkFileName());
        ok &= objIniFile.WriteStr(QStringLiteral("LinkSerialNum"), tm->LinkSerialNum());
        ok &= objIniFile.WriteStr(QStringLiteral("LinkIsAB"), tm->LinkIsAB());
        ok &= objIniFile.WriteStr(QStringLiteral("LinkChCount"), QString::number(tm->LinkChs().Count()));
        for (clsLinkCh *ch : tm->LinkChs()) {
            const QString num = QString::number(ch->Index());
            ok &= objIniFile.WriteStr(QStringLiteral("LinkSensNum") + num, QString::number(ch->LinkSensNum()));
            ok &= objIniFile.WriteStr(QStringLiteral("LinkChNum") + num, QString::number(ch->LinkChNum()));
        }
    }
    return ok;
}

clsLinkTm *clsLinkTms::Add()
{
    m_items.push_back(std::make_unique<clsLinkTm>());
    m_items.back()->setIndex(static_cast<qint16>(m_items.size()));
    return m_items.back().get();
}

void clsLinkTms::Remove(qint32 position)
{
    if (position < 1 || position > Count())
        throw KvError(QStringLiteral("インデックスが有効範囲にありません。"));
    m_items.erase(m_items.begin() + (position - 1));
    myRenumber();
}

void clsLinkTms::Clear()
{
    m_items.clear();
}

clsLinkTm *clsLinkTms::Item(qint32 position) const
{
    if (position < 1 || position > Count())
        return nullptr;
    return m_items[position - 1].get();
}

bool clsLinkTms::IsAutoImportLinkTmExists() const
{
    return std::any_of(m_items.begin(), m_items.end(),
                       [](const std::unique_ptr<clsLinkTm> &tm) { return tm->IsImportEnabled(); });
}

void clsLinkTms::Sort()
{
    // Links are only ever swapped with a neighbour when both have a first
    // mapping and the later one's point is strictly lower. A link without
    // mappings is a fixed wall, so each run between such links is sorted on
    // its own, stably.
    auto firstPoint = [](const std::unique_ptr<clsLinkTm> &tm) {
        return tm->LinkChs().Item(1)->LinkSensNum();
    };
    auto runStart = m_items.begin();
    while (runStart != m_items.end()) {
        while (runStart != m_items.end() && (*runStart)->LinkChs().Count() == 0)
            ++runStart;
        auto runEnd = runStart;
        while (runEnd != m_items.end() && (*runEnd)->LinkChs().Count() > 0)
            ++runEnd;
        std::stable_sort(runStart, runEnd,
                         [&](const std::unique_ptr<clsLinkTm> &a, const std::unique_ptr<clsLinkTm> &b) {
                             return firstPoint(a) < firstPoint(b);
                         });
        runStart = runEnd;
    }
    myRenumber();
}
