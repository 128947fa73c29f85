#pragma once

// The folder dialog: creates a folder (folder ID "") or renames one, in the
// sensor folders ("SENSOR") or the custom-graph folders (any other list).
// Its launcher hands it the folder ID in gDlgArgs.Arg1 and the list in
// gDlgArgs.Arg2; the dialog copies them out when it is created. A new
// folder is in the list while the dialog is open; Cancel removes it again.
// OK and Cancel only hide the dialog, so the caller reads IsCancel before
// destroying it; the close box and Esc run Cancel.

#include "core/widgets/clsModalDialog.h"

#include <QString>

class QGroupBox;
class QLineEdit;
class QPushButton;
class clsFolder;
class clsFolders;

class frmFolder : public clsModalDialog
{
    Q_OBJECT
public:
    // Loads the dialog with the arguments in gDlgArgs (Arg1 the folder ID,
    // "" for a new folder; Arg2 "SENSOR" for gFolders, anything else for
    // gCustomGraphFolders). A folder ID that is not in the list leaves the
    // dialog without a folder: OK does nothing and Cancel closes it.
    explicit frmFolder(QWidget *parent = nullptr);

    // The folder being edited or created ("" when none).
    QString FolderID() const;

public Q_SLOTS:
    void cmdOK_Click() override;
    void cmdCancel_Click() override;
    void cmdHelp_Click();

private:
    void myLoad(const QString &strFolderID, const QString &strList);

    QGroupBox *Frame1;
    QLineEdit *txtName;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    QPushButton *cmdHelp;

    clsFolders *m_folders = nullptr;
    clsFolder *m_folder = nullptr;
    bool m_isNew = false;
    bool m_saved = false;
};
