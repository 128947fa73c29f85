/*
 * Lists the mail files of the sent folder and shows the recipients and body of the one clicked.
 * Each row carries its file name, and both viewing and deleting build the path from that name and
 * the folder. One m_mail object serves the listing and the viewing, and each read replaces what it
 * held, so its values are taken straight after the read. A deletion works on the files and then
 * builds the list anew.
 */
#include "mail/widgets/frmMailSended.h"

#include "core/modMain.h"
#include "core/modMyApp.h"
#include "core/modScreenUnits.h"
#include "core/modVocabulary.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modPlainMsgBox.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace {
// The role under which column 0 of a row keeps its file name, without the folder.
constexpr int kFileRole = Qt::UserRole;
constexpr int kListHeightTwips = 3600;
} // namespace

frmMailSended::frmMailSended(QWidget *parent) : clsModalDialog(parent, true)
{
    setObjectName(QStringLiteral("frmMailSended"));
    setWindowTitle(QStringLiteral("送信済みメールの一覧"));
    setWindowIcon(gMainFormIcon());
    m_menuBar = new QMenuBar(this);
    QMenu *mnuEdit = m_menuBar->addMenu(QStringLiteral("編集(&E)"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    QAction *del = mnuEdit->addAction(QStringLiteral("選択メールの削除(&D)"));
    del->setObjectName(QStringLiteral("mnuEditDel"));
    connect(del, &QAction::triggered, this, &frmMailSended::mnuEditDel_Click);

    cLView = new QTreeWidget(this);
    cLView->setObjectName(QStringLiteral("cLView"));
    cLView->setRootIsDecorated(false);
    cLView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cLView->setAllColumnsShowFocus(true);
    cLView->setUniformRowHeights(true);   // one line of text each
    connect(cLView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *row) { myShowMail(row); });
    txtBody = new QPlainTextEdit(this);
    txtBody->setObjectName(QStringLiteral("txtBody"));
    txtBody->setReadOnly(true);
    txtBody->setLineWrapMode(QPlainTextEdit::NoWrap);
    resize(gTwipsToPixels(7600), gTwipsToPixels(7200));

    m_mail.setMailDirSend(gGetMailSendDir());
    myRefreshList();
    // Selecting a row in code does not emit itemClicked, so the mail that myRefreshList made
    // current is shown here by hand.
    if (QTreeWidgetItem *row = cLView->currentItem())
        myShowMail(row);
}

void frmMailSended::myRefreshList()
{
    cLView->hide();
    cLView->clear();
    cLView->setColumnCount(2);
    cLView->setHeaderLabels({QStringLiteral("件名"), QStringLiteral("日付")});
    cLView->setColumnWidth(0, gTwipsToPixels(5000));
    cLView->setColumnWidth(1, gTwipsToPixels(2000));
    const QString dir = gGetMailSendDir();
    // An empty result means success, and the names are then in myRetList. On failure the list
    // stays empty under its headers.
    if (m_mail.mySortMail(dir, QString(), 0, 0).isEmpty()) {
        // The rows made first and put in the list at once.
        QList<QTreeWidgetItem *> rows;
        rows.reserve(m_mail.myRetList().size());
        for (const QString &name : m_mail.myRetList()) {
            // A file whose header cannot be read gets no row, so row numbers need not match
            // positions in myRetList; hence the name stored in the row.
            if (!m_mail.myReadMailHeader(gPathJoin(dir, name)))
                continue;
            auto *row = new QTreeWidgetItem(QStringList{m_mail.MailSubject(), m_mail.MailDate()});
            row->setData(0, kFileRole, name);
            rows.append(row);
        }
        cLView->addTopLevelItems(rows);
        // With no rows the index is -1, for which topLevelItem gives null, and nothing is
        // selected.
        if (QTreeWidgetItem *last = cLView->topLevelItem(cLView->topLevelItemCount() - 1)) {
            cLView->setCurrentItem(last);
            last->setSelected(true);
            cLView->scrollToItem(last);
        }
    }
    cLView->show();
}

void frmMailSended::myShowMail(QTreeWidgetItem *row)
{
    // With no row, or a file that can no longer be read, the body is emptied so that it does not
    // keep showing another mail.
    if (!row || !m_mail.myReadMail(gPathJoin(gGetMailSendDir(), row->data(0, kFileRole).toString()))) {
        txtBody->clear();
        return;
    }
    txtBody->setPlainText(QStringLiteral("<<< 宛先 >>>") + kCrLf + m_mail.MailTo() + kCrLf + kCrLf
                          + QStringLiteral("<<< 本文 >>>") + kCrLf + m_mail.MailBody());
}

void frmMailSended::mnuEditDel_Click()
{
    if (gPlainMsgBox(this, QStringLiteral("選択されたメールを削除します。\r\nよろしいですか？"), QMessageBox::Question,
                     QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString dir = gGetMailSendDir();
    // The loop removes files but no rows, so the indexes stay valid until myRefreshList rebuilds
    // the list.
    for (int i = 0; i < cLView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = cLView->topLevelItem(i);
        if (!row->isSelected())
            continue;
        const QString name = row->data(0, kFileRole).toString();
        // Checked before the name is joined to the folder: an empty name, or one that
        // gIsSafeNamePart refuses, is skipped and the loop goes on.
        if (name.isEmpty() || !gIsSafeNamePart(name))
            continue;
        const QString path = gPathJoin(dir, name);
        QFile file(path);
        // Owner write is added to the permissions the file already has, because some platforms
        // refuse to remove a read-only file.
        file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
        file.remove();
    }
    myRefreshList();
    QApplication::restoreOverrideCursor();
}

void frmMailSended::resizeEvent(QResizeEvent *event)
{
    clsModalDialog::resizeEvent(event);
    const int top = m_menuBar->sizeHint().height();
    m_menuBar->setGeometry(0, 0, width(), top);
    const int listHeight = gTwipsToPixels(kListHeightTwips);
    cLView->setGeometry(0, top, width(), listHeight);
    const int bodyTop = top + listHeight;
    // The body gets the height left over. With a menu of 22 pixels and a list of 240 it starts at
    // 262, so a window 480 high leaves 218; one only 200 high would give -62, which qMax turns
    // into 0.
    txtBody->setGeometry(0, bodyTop, width(), qMax(0, height() - bodyTop));
}
