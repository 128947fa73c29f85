/*
 * Asks for a limit in minutes, for finding data whose measuring interval exceeds it. The text box
 * itself holds the value: setSpanLimit writes it, SpanLimit converts it on each call, and
 * cmdOK_Click checks it before the base class's OK handling runs.
 */
#include "mainwindow/widgets/frmFind.h"

#include "core/modNumberText.h"
#include "core/modTextCheckTool.h"
#include "core/widgets/modPlainMsgBox.h"
#include "core/widgets/modTextCheckToolWidgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

frmFind::frmFind(QWidget *parent) : clsModalDialog(parent, false)
{
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral("検索ダイアログ"));
    auto *label1 = new QLabel(QStringLiteral("測定間隔が次の時間を超えているデータを検索"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    // Starts at 1440 minutes, which is 24 hours.
    txtSpanLimit = new QLineEdit(QStringLiteral("1440"), this);
    txtSpanLimit->setObjectName(QStringLiteral("txtSpanLimit"));
    gSelectAllTextOnFocus(txtSpanLimit);
    auto *label2 = new QLabel(QStringLiteral("分"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    QPushButton *ok = myNewOKButton(QStringLiteral("検索(&O)"));
    QPushButton *cancel = myNewCancelButton(QStringLiteral("キャンセル(&C)"));
    auto *lay = new QGridLayout(this);
    lay->addWidget(label1, 0, 0, 1, 2);
    lay->addWidget(txtSpanLimit, 1, 0);
    lay->addWidget(label2, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    lay->addLayout(buttons, 2, 0, 1, 2);
}

// Text that does not convert gives 0, which lies below the smallest limit that OK accepts.
qint32 frmFind::SpanLimit() const { return gTextToLong(txtSpanLimit->text()).value_or(0); }

void frmFind::setSpanLimit(qint32 value) { txtSpanLimit->setText(QString::number(value)); }

// Accepts 1 to 2147483647. For other input the message is shown and the base handler is not
// called; the text stays, selected, so that typing replaces it.
void frmFind::cmdOK_Click()
{
    const QString message = gCheckLongRange(txtSpanLimit->text(), 1, std::numeric_limits<qint32>::max());
    if (!message.isEmpty()) {
        gPlainMsgBox(this, message, QMessageBox::Warning);
        txtSpanLimit->setFocus();
        gSelectAllText(txtSpanLimit);
        return;
    }
    clsModalDialog::cmdOK_Click();
}
