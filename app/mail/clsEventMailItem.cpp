/*
 * Moves the texts and the recipient group of one mail setting between memory and an ini file.
 * Reads pass the present field as the default, so an absent key leaves the field as it was; call
 * ClearPayload first when old values must not show through. The message passes through EscapeMsg
 * on each write and UnescapeMsg on each read, which keeps it on one line. Writes attempt all their
 * keys and report whether every one succeeded.
 */
#include "mail/clsEventMailItem.h"

#include "core/clsIniFile.h"

std::unique_ptr<clsEventItem> clsEventMailItem::NewItem() const
{
    return std::make_unique<clsEventMailItem>();
}

void clsEventMailItem::ClearPayload()
{
    m_subject.clear();
    m_msg.clear();
    m_groupId.clear();
}

void clsEventMailItem::CopyPayload(const clsEventItem &objSrc)
{
    // The cast is unchecked: objSrc must really be a clsEventMailItem.
    const auto &src = static_cast<const clsEventMailItem &>(objSrc);
    m_subject = src.m_subject;
    m_msg = src.m_msg;
    m_groupId = src.m_groupId;
}

void clsEventMailItem::ReadPayload(const clsIniFile &ini, const QString &strKeyPrefix)
{
    m_subject = ini.ReadStr(strKeyPrefix + QStringLiteral("Subject"), m_subject);
    // The default is escaped too, because the result is unescaped whether it came from the file or
    // from m_msg.
    m_msg = UnescapeMsg(ini.ReadStr(strKeyPrefix + QStringLiteral("Msg"), EscapeMsg(m_msg)));
    m_groupId = ini.ReadStr(strKeyPrefix + QStringLiteral("GroupID"), m_groupId);
}

bool clsEventMailItem::WritePayload(clsIniFile &ini, const QString &strKeyPrefix) const
{
    bool ok = ini.WriteStr(strKeyPrefix + QStringLiteral("Subject"), m_subject);
    // The write stands before "&& ok", so an earlier failure does not skip it.
    ok = ini.WriteStr(strKeyPrefix + QStringLiteral("Msg"), EscapeMsg(m_msg)) && ok;
    ok = ini.WriteStr(strKeyPrefix + QStringLiteral("GroupID"), m_groupId) && ok;
    return ok;
}

void clsEventMailItem::ReadOldPayload(const clsIniFile &ini, const QString &strSuffix)
{
    m_subject = ini.ReadStr(QStringLiteral("Subject") + strSuffix, m_subject);
    m_msg = UnescapeMsg(ini.ReadStr(QStringLiteral("Msg") + strSuffix, EscapeMsg(m_msg)));
}

void clsEventMailItem::ReadTexts(const clsIniFile &ini)
{
    m_subject = ini.ReadStr(QStringLiteral("Subject"), m_subject);
    m_msg = UnescapeMsg(ini.ReadStr(QStringLiteral("Msg"), EscapeMsg(m_msg)));
}

bool clsEventMailItem::WriteTexts(clsIniFile &ini) const
{
    bool ok = ini.WriteStr(QStringLiteral("Subject"), m_subject);
    ok = ini.WriteStr(QStringLiteral("Msg"), EscapeMsg(m_msg)) && ok;
    return ok;
}

QString clsEventMailItem::EscapeMsg(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\')) {
            out += QLatin1String("\\\\");
        } else if (c == QLatin1Char('\r')) {
            out += QLatin1String("\\n");
            // The LF of a CR LF pair is skipped, so the pair gives one break, not two.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1String("\\n");
        } else {
            out += c;
        }
    }
    return out;
}

QString clsEventMailItem::UnescapeMsg(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar n = text.at(i + 1);
            // A doubled backslash is consumed as a pair before "n" is tested: the stored
            // characters \\n give a backslash and a plain "n", not a line break.
            if (n == QLatin1Char('\\')) {
                out += QLatin1Char('\\');
                ++i;
                continue;
            }
            if (n == QLatin1Char('n')) {
                out += QLatin1String("\r\n");
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}
