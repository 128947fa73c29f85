#pragma once

// The folder dialog: creates a folder (folder ID "") or renames one, in the
// sensor folders ("SENSOR") or the custom-graph folders (any other list).
// A new folder is in the list while the dialog is open; Cancel removes it
// again. OK and Cancel only hide the dialog, so the caller reads IsCancel
// before destroying it; the close box and Esc run Cancel.

#include <QDialog>
#include <QString>

class QGroupBox;
class QLineEdit;
class QPushButton;
class clsFolder;
class clsFolders;

class frmFolder : public QDialog
{
    Q_OBJECT
public:
    explicit frmFolder(QWidget *parent = nullptr);

    // Prepares the dialog as its load does: strList "SENSOR" picks
    // gFolders, anything else gCustomGraphFolders. False when the folder
    // to edit is not in the list or no new folder could be made.
    bool InitDialog(const QString &strFolderID, const QString &strList);
    // The same with the list given directly.
    bool InitDialog(const QString &strFolderID, clsFolders *objFolders);

    bool IsCancel() const { return m_isCancel; }
    // The folder being edited or created ("" when none).
    QString FolderID() const;

public Q_SLOTS:
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QGroupBox *Frame1;
    QLineEdit *txtName;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    QPushButton *cmdHelp;

    clsFolders *m_folders = nullptr;
    clsFolder *m_folder = nullptr;
    bool m_isNew = false;
    bool m_saved = false;
    bool m_isCancel = true;
};
