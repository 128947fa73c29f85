/*
 * Gathers the names of files that failed to save, so that later saves still run and one warning
 * names them all.
 */
#include "core/widgets/clsSaveReport.h"

#include "core/modGlobals.h"
#include "core/modSaveFailedText.h"
#include "core/widgets/modPlainMsgBox.h"

bool clsSaveReport::Check(bool saved, const QString &fileName)
{
    if (!saved && !m_files.contains(fileName))
        m_files.append(fileName);
    return saved;
}

void clsSaveReport::SaveLogs()
{
    Check(gLogNormal.SaveToFile(), gLogNormal.FileName());
    Check(gLogDebug.SaveToFile(), gLogDebug.FileName());
}

QString clsSaveReport::Text() const
{
    return m_files.isEmpty() ? QString() : gSaveFailedText(m_files);
}

bool clsSaveReport::Report(QWidget *owner) const
{
    if (m_files.isEmpty())
        return true;
    // The list stays filled, so another call shows the box again.
    gPlainMsgBox(owner, Text(), QMessageBox::Warning);
    return false;
}
