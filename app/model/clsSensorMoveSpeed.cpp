/*
 * Holds one time window as a unit text and a count, moves it to and from a numbered ini section,
 * and derives its display name, suffix and length in minutes. The unit is not checked when set or
 * loaded: text other than "h" or "d" counts as months in the name and the minutes, while the
 * suffix shows it unchanged.
 */
#include "model/clsSensorMoveSpeed.h"

#include "core/KvError.h"
#include "core/clsIndexedNames.h"
#include "core/clsIniFile.h"
#include "core/modIniKeys.h"
#include "core/modNumberText.h"

#include <limits>

namespace {

const QString &mySection(qint16 intIndex)
{
    thread_local clsIndexedNames sections(u"MoveSpeed");
    return sections(intIndex);
}

} // namespace

void clsSensorMoveSpeed::LoadParameter(clsIniFile &objIniFile, qint16 intIndex)
{
    m_stamp.Touch();
    objIniFile.setSection(mySection(intIndex));
    clsIniBatch batch(objIniFile);   // both keys from one checked copy of the file
    const QString unit = objIniFile.ReadStr(QStringLiteral("Unit"), m_unit);
    const qint32 value = gReadIniValue(objIniFile, u"Value", [](QStringView text) {
        // Two failures are told apart: "abc" is a type mismatch, while a number such as 3000000000
        // is an overflow.
        if (!gIsNumeric(text))
            throw KvError(KvMsg::TypeMismatch());
        const std::optional<qint32> v = gTextToLong(text);
        if (!v)
            throw KvError(KvMsg::Overflow());
        return *v;
    }, [this] { return QString::number(m_value); });
    // Both fields are assigned only after both reads succeed, so a bad Value cannot leave a new
    // unit beside the old count.
    m_unit = unit;
    m_value = value;
}

bool clsSensorMoveSpeed::SaveParameter(clsIniFile &objIniFile, qint16 intIndex) const
{
    objIniFile.setSection(mySection(intIndex));
    clsIniBatch batch(objIniFile);
    bool ok = objIniFile.WriteStr(QStringLiteral("Unit"), m_unit);
    // Value is written even when Unit failed, because the call stands before && ok.
    ok = gWriteIniLong(objIniFile, QStringLiteral("Value"), m_value) && ok;
    return batch.result() && ok;
}

QString clsSensorMoveSpeed::GetName() const
{
    QString name;
    if (m_unit == QLatin1String("h"))
        name = QStringLiteral("時間変位");
    else if (m_unit == QLatin1String("d"))
        name = QStringLiteral("日変位");
    else
        name = QStringLiteral("月変位");
    // A value of 2 with unit "d" gives "2日変位" here and "2d" in GetSuffix.
    return m_value == 1 ? name : QString::number(m_value) + name;
}

QString clsSensorMoveSpeed::GetSuffix() const
{
    return m_value == 1 ? m_unit : QString::number(m_value) + m_unit;
}

qint32 clsSensorMoveSpeed::GetValueByMinute() const
{
    qint64 factor = 60;
    if (m_unit == QLatin1String("h"))
        factor = 60;
    else if (m_unit == QLatin1String("d"))
        factor = 60 * 24;
    else
        factor = 60 * 24 * 30;
    // Multiplied in 64 bits so that the range test sees the true product. For months, 49710 gives
    // 2147472000 and fits, while 49711 gives 2147515200 and throws.
    const qint64 minutes = qint64(m_value) * factor;
    if (minutes > std::numeric_limits<qint32>::max() || minutes < std::numeric_limits<qint32>::min())
        throw KvError(KvMsg::Overflow());
    return qint32(minutes);
}
