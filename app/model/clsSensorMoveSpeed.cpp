#include "model/clsSensorMoveSpeed.h"

#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/modConvert.h"

#include <limits>

namespace {

QString mySection(qint16 intIndex)
{
    return QStringLiteral("MoveSpeed") + QString::number(intIndex);
}

} // namespace

void clsSensorMoveSpeed::LoadParameter(clsIniFile &objIniFile, qint16 intIndex)
{
    objIniFile.setSection(mySection(intIndex));
    QString unit;
    QString valueText;
    {
        clsIniBatch batch(objIniFile);   // both keys from one checked copy of the file
        unit = objIniFile.ReadStr(QStringLiteral("Unit"), m_unit);
        valueText = objIniFile.ReadStr(QStringLiteral("Value"), QString::number(m_value));
    }
    if (!gIsNumeric(valueText))
        throw KvError(KvMsg::TypeMismatch());
    const std::optional<qint32> value = gTextToLong(valueText);
    if (!value)
        throw KvError(KvMsg::Overflow());
    m_unit = unit;
    m_value = *value;
}

bool clsSensorMoveSpeed::SaveParameter(clsIniFile &objIniFile, qint16 intIndex) const
{
    objIniFile.setSection(mySection(intIndex));
    clsIniBatch batch(objIniFile);
    bool ok = objIniFile.WriteStr(QStringLiteral("Unit"), m_unit);
    ok = objIniFile.WriteStr(QStringLiteral("Value"), QString::number(m_value)) && ok;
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
    const qint64 minutes = qint64(m_value) * factor;
    if (minutes > std::numeric_limits<qint32>::max() || minutes < std::numeric_limits<qint32>::min())
        throw KvError(KvMsg::Overflow());
    return qint32(minutes);
}
