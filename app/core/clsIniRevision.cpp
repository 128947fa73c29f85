/*
 * Ties a settings file to the revision last loaded from it; 0 never counts as unchanged.
 */
#include "core/clsIniRevision.h"

void clsIniRevision::setFileName(const QString &v)
{
    if (v == m_file.FileName())
        return;
    m_file.setFileName(v);
    m_revision = 0;
}

bool clsIniRevision::IsUnchanged() const
{
    return m_revision != 0 && m_file.Revision() == m_revision;
}
