#pragma once

// A settings file and the revision (clsIniFile::Revision) that the last
// load read of it: unchanged while the file's parsed copy still shows that
// revision. The file stays bound to its parsed copy in the settings cache,
// so asking again does not look its path up each time.

#include "core/clsIniFile.h"

#include <QString>

class clsIniRevision
{
public:
    explicit clsIniRevision(const QString &fileName = QString())
        : m_file(fileName)
    {
    }

    QString FileName() const { return m_file.FileName(); }
    // Another name forgets the revision read of the old one.
    void setFileName(const QString &v);
    // What the last load read (0: nothing read whole).
    quint64 Revision() const { return m_revision; }
    void setRevision(quint64 v) { m_revision = v; }
    // True when the last load read the file whole and it is as it was then.
    bool IsUnchanged() const;

private:
    clsIniFile m_file;
    quint64 m_revision = 0;
};
