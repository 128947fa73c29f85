#pragma once

// Brisk's command line: the product name, the running version, the address
// of the version list and that of the download page, split at single
// blanks, and the two switches "/h" (silent) and "/d" (debug) found
// anywhere in the text.

#include <QString>

class clsCommandLine
{
public:
    // Fills the members from the text. False when it holds fewer than four
    // blank-separated items; the members read before stay as they are and
    // must not be used.
    bool Import(const QString &strCommandLine);

    QString Name() const { return m_name; }
    QString Ver() const { return m_ver; }
    QString Url1() const { return m_url1; }
    QString Url2() const { return m_url2; }
    bool IsHide() const { return m_isHide; }
    bool IsDebug() const { return m_isDebug; }

private:
    QString m_name;
    QString m_ver;
    QString m_url1;
    QString m_url2;
    bool m_isHide = false;
    bool m_isDebug = false;
};
