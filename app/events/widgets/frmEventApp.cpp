/*
 * Adds a program path to the shared event editor frame: a text box on the single page and a column
 * in the sensor list on the list page. The frame's virtual hooks carry the path between these
 * controls and the event's items, and the constructor supplies the clsEventApp that goes with
 * them. An empty path means no program; in a list cell it is stored as one blank, and the LView
 * accessors translate between the two. Browsing, editing the selected rows and test runs all work
 * on these same values.
 */
#include "events/widgets/frmEventApp.h"

#include "core/modTextCheckTool.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modMainWidgets.h"
#include "core/widgets/modPlainMsgBox.h"
#include "core/widgets/modTextCheckToolWidgets.h"
#include "events/clsEventApp.h"
#include "events/modEventApp.h"
#include "events/widgets/frmEventAppEdit.h"
#include "core/widgets/modFrmShowModal.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

const QString frmEventApp::kProgramFilter = QStringLiteral("すべてのファイル (*.*)|*.*|実行ファイル (*.exe)|*.exe");

frmEventApp::frmEventApp(QWidget *parent)
    : clsEventEditorFrame(parent, std::make_unique<clsEventApp>(), QStringLiteral("外部プログラムの実行イベント"))
{
    setObjectName(QStringLiteral("frmEventApp"));

    auto *pathRow = new QHBoxLayout;
    lblPath = gNewLabel(fraParam0, QStringLiteral("lblPath"), QStringLiteral("実行パス："));
    txtPath = new QLineEdit(fraParam0);
    txtPath->setObjectName(QStringLiteral("txtPath"));
    gSelectAllTextOnFocus(txtPath);
    cmdBrowse = gNewButton(fraParam0, QStringLiteral("cmdBrowse"), QStringLiteral("参照(&B)..."));
    connect(cmdBrowse, &QPushButton::clicked, this, &frmEventApp::cmdBrowse_Click);
    pathRow->addWidget(lblPath);
    pathRow->addWidget(txtPath, 1);
    pathRow->addWidget(cmdBrowse);
    mySinglePage()->addLayout(pathRow);
    cmdTest[0] = gNewButton(fraParam0, QStringLiteral("cmdTest_0"), QStringLiteral("動作テスト実行(&T)"));
    mySinglePage()->addLayout(gNewButtonRow({cmdTest[0]}));
    mySinglePage()->addStretch();

    auto *buttons = new QHBoxLayout;
    cmdEdit = gNewButton(fraParam1, QStringLiteral("cmdEdit"), QStringLiteral("編集(&E)..."));
    connect(cmdEdit, &QPushButton::clicked, this, &frmEventApp::cmdEdit_Click);
    cmdTest[1] = gNewButton(fraParam1, QStringLiteral("cmdTest_1"), QStringLiteral("動作テスト(&T)"));
    buttons->addWidget(cmdEdit);
    buttons->addWidget(cmdTest[1]);
    buttons->addWidget(gNewLabel(fraParam1, QStringLiteral("lblTest"),
                                 QStringLiteral("※動作テストは最後に選択した一行のみが対象となります")));
    buttons->addStretch();
    myListPage()->addLayout(buttons);
    // The index is captured by value, so each button reports its own page: 0 for the single page,
    // 1 for the list page.
    for (qint32 i = 0; i < 2; ++i)
        connect(cmdTest[i], &QPushButton::clicked, this, [this, i] { cmdTest_Click(i); });
    myAddSensorList(2000, 2000, {{QStringLiteral("実行パス"), 3500}});
    // Comes last, when the controls of both pages exist and the hooks can reach them.
    myFinishLoad();
}

QString frmEventApp::Path() const
{
    return txtPath->text();
}

void frmEventApp::setPath(const QString &v)
{
    txtPath->setText(v);
}

// Row 1 is tree item 0. An index outside the list gives an empty path, which the caller cannot
// tell from a row without a program.
QString frmEventApp::LView_Path(qint32 lngListIndex) const
{
    const QTreeWidgetItem *row = cLView->topLevelItem(lngListIndex - 1);
    if (!row)
        return QString();
    const QString text = row->text(myPayloadColumn(0));
    return text == QLatin1String(" ") ? QString() : text;
}

// An index outside the list is ignored.
void frmEventApp::setLView_Path(qint32 lngListIndex, const QString &v)
{
    if (QTreeWidgetItem *row = cLView->topLevelItem(lngListIndex - 1))
        row->setText(myPayloadColumn(0), v.isEmpty() ? QStringLiteral(" ") : v);
}

QString frmEventApp::myCaption(const QString &strDialogMode) const
{
    if (strDialogMode == QLatin1String("ADD"))
        return QStringLiteral("外部プログラムの実行イベントの新規作成");
    if (strDialogMode == QLatin1String("EDIT"))
        return QStringLiteral("外部プログラムの実行イベントの編集");
    return QString();
}

qint32 frmEventApp::myHelpId(qint32 lngAlarmMode) const
{
    switch (lngAlarmMode) {
    case 0: return 1120611;
    case 1: return 1120621;
    case 2: return 1120631;
    default: return 0;
    }
}

// The cast is unchecked: it relies on the frame handing over items of a program-start event, as do
// the other hooks here that cast.
void frmEventApp::myLoadSingle(const clsEventItem &item)
{
    txtPath->setText(static_cast<const clsEventAppItem &>(item).Path());
}

void frmEventApp::myStoreSingle(clsEventItem &item)
{
    static_cast<clsEventAppItem &>(item).setPath(txtPath->text());
}

// A null item is allowed and gives the same blank cell as an item with an empty path.
void frmEventApp::myShowListRow(QTreeWidgetItem *row, const clsEventItem *item)
{
    const QString path = item ? static_cast<const clsEventAppItem *>(item)->Path() : QString();
    row->setText(myPayloadColumn(0), path.isEmpty() ? QStringLiteral(" ") : path);
}

// An empty box passes, since a page may have no program. Otherwise gCheckTextLength returns the
// message to show, or an empty string when the text fits; on refusal the focus goes to the box to
// be corrected.
bool frmEventApp::myCheckSingle()
{
    if (txtPath->text().isEmpty())
        return true;
    const QString problem = gCheckTextLength(txtPath->text(), kMaxPath);
    if (problem.isEmpty())
        return true;
    gPlainMsgBox(this, problem, QMessageBox::Information);
    txtPath->setFocus();
    return false;
}

// The list page's test button is switched here together with the single page's controls, whereas
// cmdEdit is not touched. The casts give the braced list one common element type, which the loop
// needs.
void frmEventApp::myRefreshPayload(bool enabled)
{
    for (QWidget *w : {static_cast<QWidget *>(lblPath), static_cast<QWidget *>(txtPath),
                       static_cast<QWidget *>(cmdBrowse), static_cast<QWidget *>(cmdTest[0]),
                       static_cast<QWidget *>(cmdTest[1])})
        w->setEnabled(enabled);
}

void frmEventApp::cmdBrowse_Click()
{
    const QString path = gShowOpenFileDialog(QString(), kProgramFilter, 2, this);
    // An empty result leaves the box as it was, so giving up the file dialog does not erase a path
    // already typed.
    if (!path.isEmpty())
        txtPath->setText(path);
}

// The dialog starts with the path of the current row, but its result goes to all selected rows.
// With rows 2 and 4 selected and 4 current, row 4's path is offered and OK writes the new one to
// both.
void frmEventApp::cmdEdit_Click()
{
    QTreeWidgetItem *current = myCurrentRow();
    if (!current)
        return;
    const qint32 index = cLView->indexOfTopLevelItem(current) + 1;
    // With nothing selected the current row is selected first, so that the apply step below has a
    // row to work on.
    if (!current->isSelected() && cLView->selectedItems().isEmpty())
        current->setSelected(true);
    QString path;
    // The first function fills the dialog before it is shown, the second reads it afterwards. The
    // path is copied out even on cancel, but is used only when the dialog was accepted.
    const bool cancelled = gShowModal<frmEventAppEdit>(
        this, [&](frmEventAppEdit &d) { d.setPath(LView_Path(index)); },
        [&](frmEventAppEdit &d) {
            path = d.Path();
            return d.IsCancel();
        },
        true);
    // The first argument tells the frame whether the rows are being emptied; the function then
    // sets the path on an item it is given.
    if (!cancelled)
        myApplyToSelectedRows(path.isEmpty(),
                              [&](clsEventItem &item) { static_cast<clsEventAppItem &>(item).setPath(path); });
    cLView->setFocus();
}

void frmEventApp::myTestFocus(qint32 index)
{
    if (index == 1)
        cLView->setFocus();
    else
        txtPath->setFocus();
}

void frmEventApp::cmdTest_Click(qint32 index)
{
    QTreeWidgetItem *current = nullptr;
    // The frame can stop the test here. For the list page it also hands back, through current, the
    // row to be tested.
    if (!myAskDeviceTest(index, txtPath, current))
        return;
    const QString path = index == 1 ? LView_Path(cLView->indexOfTopLevelItem(current) + 1) : txtPath->text();
    if (path.isEmpty()) {
        gPlainMsgBox(this, QStringLiteral("プログラムの実行パスが入力されていません。"), QMessageBox::Information);
    } else {
        // gStartProgram returns an error text, and an empty one means the program was started.
        // Nothing is shown in that case.
        const QString error = gStartProgram(path);
        if (!error.isEmpty())
            gPlainMsgBox(this, QStringLiteral("動作テストに失敗しました。\r\n") + error, QMessageBox::Information);
    }
    myTestFocus(index);
}
