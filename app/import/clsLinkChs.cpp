#include "import/clsLinkChs.h"

#include "core/KvError.h"

#include <algorithm>

namespace {

const QString kNoEntry = QStringLiteral("インデックスが有効範囲にありません。");

} // namespace

QString clsLinkChs::KeyOf(qint32 lngSensNum)
{
    return QStringLiteral("NUM") + QString::number(lngSensNum);
}

qsizetype clsLinkChs::myFindKey(const QString &key) const
{
    for (qsizetype i = 0; i < qsizetype(m_items.size()); ++i) {
        if (KeyOf(m_items[i]->LinkSensNum()).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void clsLinkChs::myRenumber()
{
    for (qsizetype i = 0; i < qsizetype(m_items.size()); ++i)
        m_items[i]->setIndex(static_cast<qint16>(i + 1));
}

clsLinkCh *clsLinkChs::Add(qint32 lngLinkSensNum)
{
    if (myFindKey(KeyOf(lngLinkSensNum)) >= 0)
        return nullptr;
    auto ch = std::make_unique<clsLinkCh>();
    ch->setLinkSensNum(lngLinkSensNum);
    ch->setLinkChNum(1);
    m_items.push_back(std::move(ch));
    m_items.back()->setIndex(static_cast<qint16>(m_items.size()));
    return m_items.back().get();
}

void clsLinkChs::Remove(qint32 position)
{
    if (position < 1 || position > Count())
        throw KvError(kNoEntry);
    m_items.erase(m_items.begin() + (position - 1));
    myRenumber();
}

void clsLinkChs::Remove(const QString &key)
{
    const qsizetype i = myFindKey(key);
    if (i < 0)
        throw KvError(kNoEntry);
    m_items.erase(m_items.begin() + i);
    myRenumber();
}

void clsLinkChs::RemoveFromSensNum(qint32 lngSensNum)
{
    Remove(KeyOf(lngSensNum));
}

void clsLinkChs::Clear()
{
    m_items.clear();
}

clsLinkCh *clsLinkChs::Item(qint32 position) const
{
    if (position < 1 || position > Count())
        return nullptr;
    return m_items[position - 1].get();
}

clsLinkCh *clsLinkChs::Item(const QString &key) const
{
    const qsizetype i = myFindKey(key);
    return i < 0 ? nullptr : m_items[i].get();
}

clsLinkCh *clsLinkChs::ItemFromSensNum(qint32 lngSensNum) const
{
    return Item(KeyOf(lngSensNum));
}

void clsLinkChs::SortByLinkSensNum()
{
    // Moving a mapping behind a lower successor until no pair is out of
    // order is a stable sort by point.
    std::stable_sort(m_items.begin(), m_items.end(),
                     [](const std::unique_ptr<clsLinkCh> &a, const std::unique_ptr<clsLinkCh> &b) {
                         return a->LinkSensNum() < b->LinkSensNum();
                     });
    myRenumber();
}
