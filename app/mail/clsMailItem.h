#pragma once

// One address of a recipient group.

#include <QString>

class clsMailItem
{
public:
    QString Name() const { return m_name; }
    void setName(const QString &v) { m_name = v; }
    QString MailAddress() const { return m_mailAddress; }
    void setMailAddress(const QString &v) { m_mailAddress = v; }
    // "CC" or "BCC" when stored exactly so, "TO" for anything else.
    QString HeaderType() const;
    void setHeaderType(const QString &v) { m_headerType = v; }
    // Name & "<" & address & ">".
    QString ToText() const { return m_name + QLatin1Char('<') + m_mailAddress + QLatin1Char('>'); }

private:
    QString m_name;
    QString m_mailAddress;
    QString m_headerType;
};
