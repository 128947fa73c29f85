/*
 * Asks the user for a folder with Qt's own directory dialog and returns its cleaned path, or an
 * empty string when nothing usable was chosen or an exception was caught.
 */
#include "core/widgets/modBrowseFolder.h"

#include "core/KvError.h"
#include "core/widgets/modPlainMsgBox.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

#include <exception>

QString gBrowseForFolder(const QString &title, QWidget *owner, qint32 root, qint32 flags,
                         const QString &initialFolder)
{
    Q_UNUSED(root)
    Q_UNUSED(flags)
    try {
        QPointer<QFileDialog> dlg = new QFileDialog(owner, title);
        dlg->setObjectName(QStringLiteral("kvBrowseForFolder"));
        dlg->setFileMode(QFileDialog::Directory);
        dlg->setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
        if (!initialFolder.isEmpty()) {
            dlg->setDirectory(initialFolder);
            dlg->selectFile(initialFolder);
        }
        const int rc = dlg->exec();
        // exec() runs a nested event loop in which the owner can be destroyed and take the dialog
        // with it; the QPointer is then null, and the dialog must be neither read nor deleted.
        if (!dlg)
            return QString();
        QString result;
        if (rc == QDialog::Accepted) {
            const QStringList files = dlg->selectedFiles();
            if (!files.isEmpty() && QFileInfo(files.first()).isDir())
                result = QDir::cleanPath(files.first());
        }
        delete dlg;
        return result;
    } catch (const std::exception &e) {
        gPlainMsgBox(owner, gErrorDescription(e), QMessageBox::Critical);
        return QString();
    }
}
