#pragma once

// The files a window could not write, told to the user once in a box with
// the text of gSaveFailedText (core/modSaveFailedText.h).
// A window that finds its report not empty keeps a dialog open with the
// user's edits.

#include <QString>
#include <QStringList>

class QWidget;

class clsSaveReport
{
public:
    // Takes the result of one save; a failure adds the file (once).
    // Answers the result.
    bool Check(bool saved, const QString &fileName);
    // Saves the operation log and then the debug log (gLogNormal,
    // gLogDebug), each through Check.
    void SaveLogs();
    bool IsOk() const { return m_files.isEmpty(); }
    const QStringList &Files() const { return m_files; }
    // The message text; empty when nothing failed.
    QString Text() const;
    // Shows the message (a warning box owned by the window) when something
    // failed; answers IsOk.
    bool Report(QWidget *owner) const;

private:
    QStringList m_files;
};
