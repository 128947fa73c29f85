/*
 * Holds the addresses of one group and turns them into ini keys, a TAB-separated text or the
 * recipients of a mail. The last two walk the list the same way: a window of positions, counted
 * from 1 over all kinds together, is sorted into TO, CC and BCC by HeaderType(). Loading and
 * saving use whatever section the caller has set, and report a failure as false after logging it,
 * so no std::exception leaves them.
 */
#include "mail/clsMailItems.h"

#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/clsLogs.h"
#include "core/modGlobals.h"
#include "core/modIniKeys.h"
#include "core/modIniValue.h"

#include <utility>

namespace {

// Far beyond what the groups window keeps (50), so that no file can make
// a load run for ever.
constexpr qint32 kMaxAddresses = 100000;

} // namespace

// Appends to the addresses already there without clearing them, so the caller passes a fresh or
// emptied list. The count is read before any entry, so a bad count adds nothing.
bool clsMailItems::LoadMailItems(const clsIniFile &objIniFile)
{
    try {
        const qint32 count = gReadIniValue(
            objIniFile, u"AddressListCount", [](QStringView t) { return gIniTextToCount(t, 0, kMaxAddresses); }, u"0");
        for (qint32 j = 1; j <= count; ++j) {
            const QString n = QString::number(j);
            const QString name = objIniFile.ReadStr(QStringLiteral("Name") + n, QString());
            const QString address = objIniFile.ReadStr(QStringLiteral("MailAddress") + n, QString());
            const QString type = objIniFile.ReadStr(QStringLiteral("HeaderType") + n, QString());
            // Skipping closes the gap: with entry 2 lacking its address, entries 1 and 3 become
            // positions 1 and 2, and the next save writes them under those numbers.
            if (name.isEmpty() || address.isEmpty())
                continue;
            Add(name, address)->setHeaderType(type);
        }
        return true;
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("clsMailItems.LoadMailItems() Err = ") + gErrorDescription(e));
        return false;
    }
}

bool clsMailItems::SaveMailItems(clsIniFile &objIniFile) const
{
    try {
        // The count comes from the list itself, so it agrees with the numbers 1 to Count() given
        // to the entries below.
        bool ok = objIniFile.WriteStr(QStringLiteral("AddressListCount"), QString::number(Count()));
        qint32 j = 0;
        for (const clsMailItem *item : m_items) {
            const QString n = QString::number(++j);
            ok &= objIniFile.WriteStr(QStringLiteral("Name") + n, item->Name());
            ok &= objIniFile.WriteStr(QStringLiteral("MailAddress") + n, item->MailAddress());
            // HeaderType() gives the narrowed kind, so an unknown kind read from the file is
            // written back as "TO".
            ok &= objIniFile.WriteStr(QStringLiteral("HeaderType") + n, item->HeaderType());
        }
        return ok;
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("clsMailgItems.SaveMailItems() Err = ") + gErrorDescription(e));
        return false;
    }
}

clsMailItem *clsMailItems::Add(const QString &name, const QString &address)
{
    auto item = std::make_unique<clsMailItem>();
    item->setName(name);
    item->setMailAddress(address);
    return m_items.Append(std::move(item));
}

void clsMailItems::Remove(qint32 index)
{
    if (m_items.IsValidPosition(index))
        m_items.RemoveAt(index);
}

QString clsMailItems::GetTabList(qint32 lngStart, qint32 lngNums) const
{
    const qint64 first = lngStart;
    // Added in 64 bits, so that a large start plus a large number cannot overflow. Start 51 with
    // 50 addresses gives 51 up to but not including 101.
    const qint64 last = qint64(lngStart) + lngNums;   // exclusive
    // Appends the window's addresses of one kind. `number` also counts addresses of the other
    // kinds, so each pass sees the same window.
    auto pass = [&](const QString &type, QString &out) {
        qint64 number = 0;
        for (const clsMailItem *item : m_items) {
            ++number;
            if (number < first || number >= last || item->HeaderType() != type)
                continue;
            // Only the very first "TO" address goes without a TAB; "CC" and "BCC" ones always
            // follow their marker.
            if (!out.isEmpty() || type != QLatin1String("TO"))
                out += QLatin1Char('\t');
            // A TAB inside a name would otherwise read as the end of the field.
            out += clsLogs::CleanField(item->ToText());
        }
    };
    QString text;
    pass(QStringLiteral("TO"), text);
    // With no "TO" address the text starts with "cc" and no TAB. One "TO" address A<a> and one
    // "CC" address B<b> give A<a>, cc, B<b>, bcc.
    if (!text.isEmpty())
        text += QLatin1Char('\t');
    text += QStringLiteral("cc");
    pass(QStringLiteral("CC"), text);
    text += QStringLiteral("\tbcc");
    pass(QStringLiteral("BCC"), text);
    return text;
}

void clsMailItems::AddRecipients(qint32 lngStart, qint32 lngNums, clsMailMessage &mail) const
{
    const qint64 first = lngStart;
    const qint64 last = qint64(lngStart) + lngNums;   // exclusive
    qint64 number = 0;
    for (const clsMailItem *item : m_items) {
        ++number;
        if (number < first || number >= last)
            continue;
        const QString type = item->HeaderType();
        QList<clsMailMessage::Address> &list =
            type == QLatin1String("CC") ? mail.Cc : type == QLatin1String("BCC") ? mail.Bcc : mail.To;
        // Appended in list order after any recipients `mail` already has; a second call with the
        // same window would add them twice.
        list.append({item->Name(), item->MailAddress()});
    }
}

void clsMailItems::SortUp(qint32 lngIndex)
{
    if (lngIndex <= 1 || !m_items.IsValidPosition(lngIndex))
        return;
    // The element of position n is v[n - 1], so this swaps it with the one before; the check above
    // keeps n - 2 from going below 0.
    auto &v = m_items.Items();
    std::swap(v[size_t(lngIndex - 1)], v[size_t(lngIndex - 2)]);
}

void clsMailItems::SortDown(qint32 lngIndex)
{
    if (!m_items.IsValidPosition(lngIndex) || lngIndex >= Count())
        return;
    auto &v = m_items.Items();
    std::swap(v[size_t(lngIndex - 1)], v[size_t(lngIndex)]);
}
