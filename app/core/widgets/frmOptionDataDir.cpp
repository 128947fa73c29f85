/*
 * Lets the user type or browse for the data folder and stores it. The box starts with the default
 * path; the browse button overwrites its text, and cmdOK_Click checks that text, creates the
 * folder if needed, sets it and then hands over to the base class. A check that fails returns
 * early, so the dialog stays open with the typed text.
 */
#include "core/widgets/frmOptionDataDir.h"

#include "core/modMain.h"
#include "core/modMyApp.h"
#include "core/modTextCheckTool.h"
#include "core/modVocabulary.h"
#include "core/widgets/modBrowseFolder.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modPlainMsgBox.h"
#include "core/widgets/modTextCheckToolWidgets.h"

#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

frmOptionDataDir::frmOptionDataDir(QWidget *parent) : clsModalDialog(parent)
{
    setObjectName(QStringLiteral("frmOptionDataDir"));
    auto *layout = new QVBoxLayout(this);

    Label2 = gNewLabel(this, QStringLiteral("Label2"), QStringLiteral("データフォルダを設定してください。"));
    layout->addWidget(Label2);

    Frame1 = new QGroupBox(QStringLiteral("データフォルダ"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto *frame = new QHBoxLayout(Frame1);
    txtDataDir = new QLineEdit(DefaultDataDir(), Frame1);
    txtDataDir->setObjectName(QStringLiteral("txtDataDir"));
    txtDataDir->setMinimumWidth(320);
    txtDataDir->installEventFilter(this);
    cmdDataFolderBrowse = gNewButton(Frame1, QStringLiteral("cmdDataFolderBrowse"), QStringLiteral("参照..."));
    frame->addWidget(txtDataDir, 1);
    frame->addWidget(cmdDataFolderBrowse);
    layout->addWidget(Frame1);

    Label1 = gNewLabel(this, QStringLiteral("Label1"), QStringLiteral("※　特に問題がなければ、デフォルトのまま設定してください。"));
    layout->addWidget(Label1);

    auto *buttons = new QHBoxLayout;
    cmdOK = gNewButton(this, QStringLiteral("cmdOK"), QStringLiteral("設定(&O)"));
    cmdOK->setDefault(true);
    cmdCancel = gNewButton(this, QStringLiteral("cmdCancel"), QStringLiteral("キャンセル(&C)"));
    cmdHelp = gNewButton(this, QStringLiteral("cmdHelp"), QStringLiteral("ヘルプ(&H)"));
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdHelp);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &frmOptionDataDir::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &clsModalDialog::cmdCancel_Click);
    connect(cmdDataFolderBrowse, &QPushButton::clicked, this, &frmOptionDataDir::cmdDataFolderBrowse_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmOptionDataDir::cmdHelp_Click);

    gSetupDialogFrame(this, QStringLiteral("データフォルダの設定"));
}

QString frmOptionDataDir::DefaultDataDir()
{
    return QDir::homePath() + QStringLiteral("/Kelvara");
}

bool frmOptionDataDir::eventFilter(QObject *watched, QEvent *event)
{
    // The selection waits for the next turn of the event loop, and the event itself is passed on
    // below, so the box still handles it. With txtDataDir as its context, the timer's call is
    // dropped if the box is destroyed first.
    if (watched == txtDataDir && event->type() == QEvent::FocusIn) {
        // After the line edit's own focus handling, which may move the caret.
        QTimer::singleShot(0, txtDataDir, [this] { gSelectAllText(txtDataDir); });
    }
    return QDialog::eventFilter(watched, event);
}

void frmOptionDataDir::cmdOK_Click()
{
    const QString path = txtDataDir->text();
    if (gIsBlankText(path)) {
        gPlainMsgBox(this, QStringLiteral("データフォルダが入力されていません！"), QMessageBox::Information);
        return;
    }
    if (!gFolderExists(path)) {
        const QString question = path + kCrLf
                                 + QStringLiteral("このフォルダは存在しません。新規にフォルダを作成してもよろしいですか？");
        // Any answer but OK leaves the folder uncreated and the dialog open.
        if (gPlainMsgBox(this, question, QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel)
            != QMessageBox::Ok)
            return;
        // An empty text means that the folder was created; otherwise it is the reason shown to the
        // user.
        const QString msg = gCreateFolder(path);
        if (!msg.isEmpty()) {
            gPlainMsgBox(this, msg, QMessageBox::Information);
            return;
        }
    }
    // Reached only with a folder that was found or has just been created, so the data folder is
    // not set to a path that failed the checks above.
    gSetDataDir(path);
    clsModalDialog::cmdOK_Click();
}

void frmOptionDataDir::cmdDataFolderBrowse_Click()
{
    const QString folder = gBrowseForFolder(QStringLiteral("フォルダの選択"), this, 0, BIF_RETURNONLYFSDIRS, QString());
    // An empty result, as after a cancel, keeps the typed text.
    if (folder.isEmpty())
        return;
    txtDataDir->setText(folder);
    // Moving the focus to the box also sets off eventFilter, which selects the new text.
    txtDataDir->setFocus();
}

void frmOptionDataDir::cmdHelp_Click()
{
    gShowHelpTopic(1010500);
}
