/*
 * Holds one folder's fields, which the setters store without checking.
 */
#pragma once

// One folder (group) of sensors or of custom graphs.

#include <QString>

class clsFolder
{
public:
    qint32 Index() const { return m_index; }
    // Kept in 16 bits, so a position reads back unchanged only up to 32767.
    void setIndex(qint32 v) { m_index = static_cast<qint16>(v); }
    QString FolderID() const { return m_folderId; }
    void setFolderID(const QString &v) { m_folderId = v; }
    QString Name() const { return m_name; }
    void setName(const QString &v) { m_name = v; }
    bool IsWebOutput() const { return m_isWebOutput; }
    void setIsWebOutput(bool v) { m_isWebOutput = v; }

private:
    qint16 m_index = 0;
    QString m_folderId;
    QString m_name;
    bool m_isWebOutput = true;
};
