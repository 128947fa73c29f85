#include "import/clsLinkChs.h"

#include "core/KvError.h"

#include <algorithm>
#include <optional>

QString clsLinkChs::KeyOf(qint32 lngSensNum)
{
    return QStringLiteral("NUM") + QString::number(lngSensNum);
}

namespace {

// The point of a key "NUM" + point (any case of "NUM"), or nullopt for a
// text that is no key of any point.
std::optional<qint32> pointOfKey(const QString &key)
{
    if (!key.startsWith(QLatin1String("NUM"), Qt::CaseInsensitive))
        return std::nullopt;
    const QStringView rest = QStringView(key).mid(3);
    bool ok = false;
    const qint32 n = rest.toInt(&ok);
    if (!ok || rest != QString::number(n))
        return std::nullopt;
    return n;
}

} // namespace

// The key is compared by its point: no key text is built per mapping.
qsizetype clsLinkChs::myFindKey(const QString &key) const
{
    const std::optional<qint32> point = pointOfKey(key);
    if (!point)
        return -1;
    return myFindPoint(*point);
}

qsizetype clsLinkChs::myFindPoint(qint32 point) const
{
    const auto &items = m_items.Items();
    for (qsizetype i = 0; i < qsizetype(items.size()); ++i) {
        if (items[size_t(i)]->LinkSensNum() == point)
            return i;
    }
    return -1;
}

clsLinkCh *clsLinkChs::Add(qint32 lngLinkSensNum)
{
    m_stamp.Touch();
    if (myFindPoint(lngLinkSensNum) >= 0)
        return nullptr;
    auto ch = std::make_unique<clsLinkCh>();
    ch->setLinkSensNum(lngLinkSensNum);
    ch->setLinkChNum(1);
    clsLinkCh *added = m_items.Append(std::move(ch));
    added->setIndex(static_cast<qint16>(m_items.Count()));
    return added;
}

void clsLinkChs::Remove(qint32 position)
{
    m_stamp.Touch();
    if (!m_items.IsValidPosition(position))
        throw KvError(KvMsg::IndexOutOfRange());
    m_items.RemoveAt(position);
    m_items.Renumber<qint16>();
}

void clsLinkChs::Remove(const QString &key)
{
    m_stamp.Touch();
    const qsizetype i = myFindKey(key);
    if (i < 0)
        throw KvError(KvMsg::IndexOutOfRange());
    m_items.RemoveAt(qint32(i + 1));
    m_items.Renumber<qint16>();
}

void clsLinkChs::RemoveFromSensNum(qint32 lngSensNum)
{
    m_stamp.Touch();
    Remove(KeyOf(lngSensNum));
}

void clsLinkChs::Clear()
{
    m_stamp.Touch();
    m_items.Clear();
}

clsLinkCh *clsLinkChs::Item(qint32 position) const
{
    return m_items.At(position);
}

clsLinkCh *clsLinkChs::Item(const QString &key) const
{
    const qsizetype i = myFindKey(key);
    return i < 0 ? nullptr : m_items.At(qint32(i + 1));
}

clsLinkCh *clsLinkChs::ItemFromSensNum(qint32 lngSensNum) const
{
    const qsizetype i = myFindPoint(lngSensNum);
    return i < 0 ? nullptr : m_items.At(qint32(i + 1));
}

void clsLinkChs::SortByLinkSensNum()
{
    m_stamp.Touch();
    // Moving a mapping behind a lower successor until no pair is out of
    // order is a stable sort by point.
    auto &items = m_items.Items();
    std::stable_sort(items.begin(), items.end(),
                     [](const std::unique_ptr<clsLinkCh> &a, const std::unique_ptr<clsLinkCh> &b) {
                         return a->LinkSensNum() < b->LinkSensNum();
                     });
    m_items.Renumber<qint16>();
}
