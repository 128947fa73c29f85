/*
 * Asks the user to confirm a data folder change, showing the current folder and a fixed notice.
 * The constructor does all the work: both buttons are wired straight to the slots of
 * clsModalDialog, so the answer reaches the caller through the base class and no folder is set
 * here.
 */
#include "core/widgets/frmDataDirChange.h"

#include "core/modMyApp.h"
#include "core/widgets/modMainForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmDataDirChange::frmDataDirChange(QWidget *parent) : clsModalDialog(parent)
{
    setObjectName(QStringLiteral("frmDataDirChange"));
    auto *layout = new QVBoxLayout(this);

    auto *current = new QHBoxLayout;
    current->addWidget(new QLabel(QStringLiteral("現在のデータフォルダ："), this));
    // The folder is read once, while the dialog is built.
    lblDataDir = gNewLabel(this, QStringLiteral("lblDataDir"), gGetDataDir());
    // A label left to detect the format itself could take a path with markup-like characters for
    // rich text; plain text shows it as it is.
    lblDataDir->setTextFormat(Qt::PlainText);
    current->addWidget(lblDataDir, 1);
    layout->addLayout(current);

    const QStringList lines = {
        QStringLiteral("データフォルダ変更のため、一旦アプリケーションを終了します。"),
        QStringLiteral("次回起動時に「データフォルダの設定」ダイアログが表示されるので、"),
        QStringLiteral("そこでデータフォルダの設定を行ってください。"),
        QStringLiteral("データフォルダの変更を行う場合は「OK」をクリックしてください。"),
        QStringLiteral("－－注意－－"),
        QStringLiteral("今まで取り込んだデータは変更後のデータフォルダには引き継がれません。"),
        QStringLiteral("データの移動を行う場合は、データフォルダの変更を行う前に、現在の"),
        QStringLiteral("データフォルダ内のファイルを変更後のデータフォルダ内へ手動でコピー"),
        QStringLiteral("してください。"),
    };
    for (const QString &line : lines)
        layout->addWidget(new QLabel(line, this));

    auto *buttons = new QHBoxLayout;
    cmdOK = gNewButton(this, QStringLiteral("cmdOK"), QStringLiteral("OK(&O)"));
    cmdOK->setDefault(true);
    cmdCancel = gNewButton(this, QStringLiteral("cmdCancel"), QStringLiteral("キャンセル(&C)"));
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &clsModalDialog::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &clsModalDialog::cmdCancel_Click);

    gSetupDialogFrame(this, QStringLiteral("データフォルダの変更"));
}
