#pragma once

// The data-folder dialog that start-up shows when no stored data folder
// exists. OK makes the typed folder the data folder (creating it after a
// question); Cancel, Esc and the close box cancel and keep the dialog alive.

#include "core/widgets/clsModalDialog.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmOptionDataDir : public clsModalDialog
{
    Q_OBJECT
public:
    explicit frmOptionDataDir(QWidget *parent = nullptr);

    // The text the folder box shows when the dialog opens.
    static QString DefaultDataDir();

public Q_SLOTS:
    void cmdOK_Click() override;
    void cmdDataFolderBrowse_Click();
    void cmdHelp_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *Label2;
    QGroupBox *Frame1;
    QLineEdit *txtDataDir;
    QPushButton *cmdDataFolderBrowse;
    QLabel *Label1;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    QPushButton *cmdHelp;
};
