/*
 * Shows one of two logs, picked by tab, in a two-column list and lets the user export it, delete a
 * line or clear it. UpdateLog and a tab change both end in cTab_Click, which refills the list
 * through myFill. A fill runs between myBeginFill, which hides and empties the list, and
 * myEndFill, which selects the last line and shows the list again. Delete and clear change the log
 * in memory, refill, then save the file. gLogNormal is read through a current row, so a fill or an
 * export moves that row.
 */
#include "core/widgets/clsSaveReport.h"
#include "core/widgets/frmLog.h"

#include "core/KvError.h"
#include "core/clsTextWriter.h"
#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modNumberText.h"
#include "core/modScreenUnits.h"
#include "core/modVocabulary.h"
#include "core/widgets/clsAlarmLogSource.h"
#include "core/widgets/clsListColumnFit.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modMainWidgets.h"
#include "core/widgets/modPlainMsgBox.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

namespace {

// The tabs are told apart by these tags, not by caption; UpdateLog still picks them by position,
// so the operation log has to stay at index 0 and the alarm log at 1.
const QString kTabNormal = QStringLiteral("TAB_NORMAL");
const QString kTabAlarm = QStringLiteral("TAB_ALARM");

void mySetItemColor(QTreeWidgetItem *item, const QColor &color)
{
    item->setForeground(0, color);
    item->setForeground(1, color);
}

} // namespace

frmLog::frmLog(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmLog"));
    // Closing destroys the window, so a pointer to it must not be used after that; closeEvent
    // clears m_loaded while the object still exists.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Kelvara ログの表示"));
    setWindowIcon(gMainFormIcon());

    auto *layout = new QVBoxLayout(this);
    cTab = new QTabBar(this);
    cTab->setObjectName(QStringLiteral("cTab"));
    {
        // The first tab added becomes the current one, which makes the bar emit currentChanged;
        // the list and labels that cTab_Click works on do not exist yet at this point.
        const QSignalBlocker block(cTab);
        cTab->setTabData(cTab->addTab(QStringLiteral("動作ログ")), kTabNormal);
        cTab->setTabData(cTab->addTab(QStringLiteral("警報ログ")), kTabAlarm);
    }
    layout->addWidget(cTab);

    fraPage = new QFrame(this);
    fraPage->setObjectName(QStringLiteral("fraPage"));
    fraPage->setFrameShape(QFrame::StyledPanel);
    auto *page = new QVBoxLayout(fraPage);
    cLView = new QTreeWidget(fraPage);
    cLView->setObjectName(QStringLiteral("cLView"));
    cLView->setRootIsDecorated(false);
    cLView->setUniformRowHeights(true);
    cLView->setSelectionMode(QAbstractItemView::SingleSelection);
    cLView->setSelectionBehavior(QAbstractItemView::SelectRows);
    cLView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cLView->setIconSize(QSize(16, 16));
    page->addWidget(cLView);
    lblMsg1 = gNewLabel(fraPage, QStringLiteral("lblMsg1"), QStringLiteral("※　最新3時間内のログが黒字で表示されます。"));
    lblMsg2 = gNewLabel(fraPage, QStringLiteral("lblMsg2"), QStringLiteral("※　ログは過去1000件までが保存されます。"));
    lblMsg3 = gNewLabel(fraPage, QStringLiteral("lblMsg3"),
                        QStringLiteral("※　エラーは赤文字で表示されます。また、エラーログをダブルクリックすると該当するヘルプが表示されます。"));
    lblMsg3->setWordWrap(true);
    page->addWidget(lblMsg1);
    page->addWidget(lblMsg2);
    page->addWidget(lblMsg3);
    layout->addWidget(fraPage, 1);

    auto *buttons = new QHBoxLayout;
    cmdExport = gNewButton(this, QStringLiteral("cmdExport"), QStringLiteral("ログをファイルに保存(&S)"));
    cmdRemoveRow = gNewButton(this, QStringLiteral("cmdRemoveRow"), QStringLiteral("選択行のログを削除(&D)"));
    cmdClear = gNewButton(this, QStringLiteral("cmdClear"), QStringLiteral("ログの全消去(&C)"));
    cmdExit = gNewButton(this, QStringLiteral("cmdExit"), QStringLiteral("閉じる(&X)"));
    buttons->addWidget(cmdExport);
    buttons->addWidget(cmdRemoveRow);
    buttons->addWidget(cmdClear);
    buttons->addStretch();
    buttons->addWidget(cmdExit);
    layout->addLayout(buttons);

    connect(cTab, &QTabBar::currentChanged, this, &frmLog::cTab_Click);
    connect(cmdExport, &QPushButton::clicked, this, &frmLog::cmdExport_Click);
    connect(cmdRemoveRow, &QPushButton::clicked, this, &frmLog::cmdRemoveRow_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmLog::cmdClear_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmLog::cmdExit_Click);
    connect(cLView, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item, int) { cLView_DblClick(item); });

    // At 96 DPI this is 12000 * 96 / 1440 = 800 pixels across and about 533 down.
    resize(gTwipsToPixels(12000, logicalDpiX()), gTwipsToPixels(8000, logicalDpiY()));
}

void frmLog::UpdateLog(const QString &mode)
{
    // Forgetting the last tab makes cTab_Click refill even when the index is the same. With
    // "ALARM" asked for and tab 1 already current, setCurrentIndex would emit nothing, so the slot
    // is called directly.
    m_lastTab = -1;
    const int target = (mode != QLatin1String("NORMAL")) ? 1 : 0;
    if (cTab->currentIndex() != target)
        cTab->setCurrentIndex(target);   // runs cTab_Click
    else
        cTab_Click();
}

bool frmLog::myIsNormalTab() const
{
    return cTab->tabData(cTab->currentIndex()).toString() == kTabNormal;
}

void frmLog::cTab_Click()
{
    const int index = cTab->currentIndex();
    if (index == m_lastTab)
        return;
    myFill();
    const bool normal = myIsNormalTab();
    lblMsg1->setVisible(normal);
    lblMsg3->setVisible(normal);
    m_lastTab = qint16(index);
    // After a failed fill the list is still hidden, since myEndFill, which shows it, was not
    // reached; the list is then not given the focus.
    if (!cLView->isHidden() && cLView->topLevelItemCount() > 0)
        cLView->setFocus();
}

void frmLog::myFill()
{
    if (myIsNormalTab())
        myFillNormal();
    else
        myFillAlarm();
}

void frmLog::myBeginFill()
{
    cLView->hide();
    cLView->clear();
    cLView->setColumnCount(2);
    cLView->setHeaderLabels({QStringLiteral("日付"), QStringLiteral("ログ")});
    cLView->header()->resizeSection(0, gTwipsToPixels(2000, logicalDpiX()));
    cLView->header()->resizeSection(1, gTwipsToPixels(9000, logicalDpiX()));
}

void frmLog::myEndFill()
{
    const int n = cLView->topLevelItemCount();
    // An empty list has no line to select, but is still shown below. Otherwise the last line
    // becomes both current and selected, which is what cmdRemoveRow_Click asks for.
    if (n > 0) {
        QTreeWidgetItem *last = cLView->topLevelItem(n - 1);
        cLView->setCurrentItem(last);
        last->setSelected(true);
        cLView->scrollToItem(last);
    }
    cLView->show();
    // each fill starts from the columns' own widths: the date column is
    // widened to its date-times again
    clsListColumnFit::FitColumns(cLView);
}

void frmLog::myFillNormal()
{
    myBeginFill();
    // One moment is taken for all lines, so the age of each is measured against the same time.
    const QDateTime now = gNow();
    try {
        // The rows are collected first and added in one go after the loop. A line with an
        // unreadable date or number ends the whole fill through the catch: no row is added, the
        // list stays hidden and the window title carries the message.
        QList<QTreeWidgetItem *> items;
        for (qint32 i = 1; i <= gLogNormal.Count(); ++i) {
            gLogNormal.SetCurRow(i);
            const QString stamp = gLogNormal.CurLineDateTimeByText();
            const auto when = gTextToDateTime(stamp);
            if (!when)
                throw KvError(KvMsg::TypeMismatch());
            const QString numText = gLogNormal.CurLineErrNum();
            const auto num = gTextToLong(numText);
            if (!num)
                throw KvError(KvMsg::TypeMismatch());
            // An hour difference of 2 still counts as recent, 3 does not. An error line is red up
            // to 2 and pale pink from 3; a line with number 0 goes from black to grey.
            const bool recent = gDateDiff(QStringLiteral("h"), *when, now) < 3;
            const bool error = *num != 0;
            auto *item = new QTreeWidgetItem({stamp, gLogNormal.CurLineText()});
            item->setIcon(0, gMainImage(gMainImageKey(error ? 4 : 3)));
            item->setData(0, TagRole, numText);
            item->setData(0, LineIndexRole, i);
            QColor color;
            if (recent)
                color = error ? QColor(255, 0, 0) : QColor(0, 0, 0);
            else
                color = error ? QColor(255, 153, 255) : QColor(153, 153, 153);
            mySetItemColor(item, color);
            items.append(item);
        }
        cLView->addTopLevelItems(items);
        myEndFill();
    } catch (const std::exception &) {
        setWindowTitle(QStringLiteral("ログの読み込みに失敗しました！"));
    }
}

void frmLog::myFillAlarm()
{
    myBeginFill();
    try {
        QList<QTreeWidgetItem *> items;
        if (const clsAlarmLogSource *src = gGetAlarmLogSource()) {
            for (qint32 i = 1; i <= src->Count(); ++i) {
                clsAlarmLogSource::Entry entry;
                if (!src->ConvToAlarmLog(src->Line(i), entry))
                    continue;
                auto *item = new QTreeWidgetItem({entry.DateTimeText, entry.Text});
                int image = 0;
                // Types 98 and 99 get the image that marks errors on the other tab, and bold text
                // below; a type not named here keeps image 0, which means no icon.
                switch (entry.LogType) {
                case 0: image = 3; break;
                case 1: image = 5; break;
                case 98:
                case 99: image = 4; break;
                default: break;
                }
                if (image)
                    item->setIcon(0, gMainImage(gMainImageKey(image)));
                // The tag here is the log type, not an error number; cLView_DblClick leaves this
                // tab out and so does not mistake it for a help topic.
                item->setData(0, TagRole, entry.LogType);
                item->setData(0, LineIndexRole, i);
                mySetItemColor(item, QColor(0, 0, 0));
                if (entry.LogType == 98 || entry.LogType == 99) {
                    QFont bold = item->font(0);
                    bold.setBold(true);
                    item->setFont(0, bold);
                    item->setFont(1, bold);
                }
                items.append(item);
            }
        }
        cLView->addTopLevelItems(items);
        myEndFill();
    } catch (const std::exception &) {
        setWindowTitle(QStringLiteral("ログの読み込みに失敗しました！"));
    }
}

// Reads the log itself, not the rows on screen, so the export does not depend on how the last fill
// ended. A failure text has the general message, the path and the reason on separate lines.
QString frmLog::ExportTo(const QString &path)
{
    const QString failed = QStringLiteral("ログをファイルに保存できませんでした。") + kCrLf + path;
    clsTextWriter writer;
    const QString err = writer.CreateTextFile(path);
    if (!err.isEmpty())
        return failed + kCrLf + err;
    try {
        if (myIsNormalTab()) {
            for (qint32 i = 1; i <= gLogNormal.Count(); ++i) {
                gLogNormal.SetCurRow(i);
                writer.WriteLine(gLogNormal.CurLineDateTimeByText() + QLatin1Char('\t') + gLogNormal.CurLineText());
            }
        } else if (const clsAlarmLogSource *src = gGetAlarmLogSource()) {
            for (qint32 i = 1; i <= src->Count(); ++i) {
                clsAlarmLogSource::Entry entry;
                if (src->ConvToAlarmLog(src->Line(i), entry))
                    writer.WriteLine(entry.DateTimeText + QLatin1Char('\t') + entry.Text);
            }
        }
        writer.CloseTextFile();
        return QString();
    } catch (const std::exception &e) {
        return failed + kCrLf + gErrorDescription(e);
    }
}

void frmLog::cmdExport_Click()
{
    const QString path = gShowSaveFileDialog(QString(), QStringLiteral("テキストファイル (*.txt)|*.txt"), 1, this);
    if (path.isEmpty())
        return;
    const QString err = ExportTo(path);
    if (!err.isEmpty())
        gPlainMsgBox(this, err, QMessageBox::Critical);
    cLView->setFocus();
}

void frmLog::cmdRemoveRow_Click()
{
    QTreeWidgetItem *item = cLView->currentItem();
    // The current item can be unselected, for instance after a Ctrl+click on it; nothing is
    // deleted then.
    if (!item || !item->isSelected())
        return;
    const QString msg = QStringLiteral("選択された次のログを削除します。") + kCrLf + QStringLiteral("『")
                        + item->text(0) + QLatin1Char(' ') + item->text(1) + QStringLiteral("』")
                        + kCrLf + QStringLiteral("よろしいですか？");
    if (gPlainMsgBox(this, msg, QMessageBox::NoIcon, QMessageBox::Yes | QMessageBox::No) == QMessageBox::No)
        return;
    // The item keeps the index of its line: the alarm list leaves out lines
    // it cannot read, so the list position is not the line's index there.
    const qint32 index = item->data(0, LineIndexRole).toInt();
    try {
        // The order matters: the line is removed first, so that the refill gives the lines behind
        // it their new index (after removing 4, the old 5 is 4). The refill deletes the item,
        // which is why its index was copied out before. It catches standard exceptions itself, so
        // the save is still reached when the fill fails that way.
        if (myIsNormalTab()) {
            gLogNormal.Remove(index);
            myFill();
            mySaved(gLogNormal.SaveToFile(), gLogNormal.FileName());
        } else if (clsAlarmLogSource *src = gGetAlarmLogSource()) {
            src->Remove(index);
            myFill();
            mySaved(src->SaveToFile(), src->FileName());
        }
    } catch (const std::exception &e) {
        gPlainMsgBox(this, gErrorDescription(e), QMessageBox::Critical);
    }
    cLView->setFocus();
}

void frmLog::mySaved(bool saved, const QString &fileName)
{
    clsSaveReport report;
    report.Check(saved, fileName);
    report.Report(this);
}

void frmLog::cmdClear_Click()
{
    const bool normal = myIsNormalTab();
    const QString msg = (normal ? QStringLiteral("動作ログ") : QStringLiteral("警報ログ"))
                        + QStringLiteral("を全て消去します。よろしいですか？");
    if (gPlainMsgBox(this, msg, QMessageBox::NoIcon, QMessageBox::Yes | QMessageBox::No) == QMessageBox::No)
        return;
    try {
        if (normal) {
            gLogNormal.Clear();
            myFill();
            mySaved(gLogNormal.SaveToFile(), gLogNormal.FileName());
        } else if (clsAlarmLogSource *src = gGetAlarmLogSource()) {
            src->Clear();
            myFill();
            mySaved(src->SaveToFile(), src->FileName());
        }
    } catch (const std::exception &e) {
        gPlainMsgBox(this, gErrorDescription(e), QMessageBox::Critical);
    }
    cLView->setFocus();
}

void frmLog::cLView_DblClick(QTreeWidgetItem *item)
{
    if (!item || !myIsNormalTab())
        return;
    // A number that cannot be read counts as 0, that is, as a line without an error.
    const qint32 num = gTextToLong(item->data(0, TagRole).toString()).value_or(0);
    if (num == 0)
        return;
    // Number 1 has no help topic; any other nonzero number is itself the topic to open.
    if (num == 1) {
        gPlainMsgBox(this, QStringLiteral("恐れ入りますが、このエラーメッセージに対するヘルプはまだ用意されていません。"),
                     QMessageBox::Information);
        return;
    }
    gShowHelpTopic(num);
}

void frmLog::cmdExit_Click()
{
    close();
}

void frmLog::closeEvent(QCloseEvent *event)
{
    // Qt deletes the window some time after the close is accepted; until then IsLoaded already
    // answers false.
    m_loaded = false;
    event->accept();
}
