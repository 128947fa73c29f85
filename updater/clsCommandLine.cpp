/*
 * Splits the command text at each single blank, so two blanks in a row give an empty item that
 * shifts the later fields by one; the switches are searched for in the whole text, not in the
 * items.
 */
#include "clsCommandLine.h"

#include <QStringList>

namespace {

// The text matches "*" + sw + " *" or "*" + sw (case-sensitive).
bool mySwitch(const QString &text, QLatin1String sw)
{
    return text.contains(sw + QLatin1String(" ")) || text.endsWith(sw);
}

} // namespace

bool clsCommandLine::Import(const QString &strCommandLine)
{
    const QStringList items = strCommandLine.split(QLatin1Char(' '));
    QString *fields[] = {&m_name, &m_ver, &m_url1, &m_url2};
    for (int i = 0; i < 4; ++i) {
        if (i >= items.size())
            return false;
        *fields[i] = items.at(i);
    }
    m_isHide = mySwitch(strCommandLine, QLatin1String("/h"));
    m_isDebug = mySwitch(strCommandLine, QLatin1String("/d"));
    return true;
}
