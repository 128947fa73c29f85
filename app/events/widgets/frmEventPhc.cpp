/*
 * Edits both the contact output and the warning light event in one form, which starts out as
 * contact output and is rearranged when a loaded event is of the other kind. Relay settings travel
 * as patterns of eight characters, one per relay, between the combo boxes, the list cells, the
 * edit dialog and the event items. Port, mode and pulse width can hold values their combo boxes
 * cannot show; these are kept aside until the user picks another. A device test sets m_busy, which
 * disables the controls and blocks closing until the test has ended.
 */
#include "events/widgets/frmEventPhc.h"

#include "core/modScreenUnits.h"
#include "core/widgets/modFrmShowModal.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modPlainMsgBox.h"
#include "events/clsEventPhc.h"
#include "events/clsPatlitePhc.h"
#include "events/clsPortCtl.h"
#include "events/widgets/frmEventPhcEdit.h"
#include "events/widgets/modRelayChoice.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace {

// List cells keep the relay's character under this role, beside the text that is displayed.
constexpr int kTagRole = Qt::UserRole;

// Pairs of a term and its explanation. The explanations at 3 and 5 are replaced for the warning
// light.
const char *const kLegend[6] = {"「---」", "= 設定なし", "「ON」", "= 接点をONに設定する", "「OFF」",
                                "= 接点をOFFに設定する"};
// Shown only for the warning light; for contact output these labels stay hidden.
const char *const kTips[8] = {"1．赤ランプ点灯", "2．黄ランプ点灯", "3．緑ランプ点灯", "4．ブザー１（ピピピ・・・）",
                              "5．ブザー２（ピーピー・・・）", "6．赤ランプ点滅", "7．黄ランプ点滅", "8．緑ランプ点滅"};

qint32 myClamp(qint32 v, qint32 lo, qint32 hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// The explicit hide() matters: a child hidden this way stays hidden when Qt shows its parent, so
// the label appears only once it is asked for.
QLabel *myRedLabel(QWidget *parent, const QString &name, const QString &text)
{
    QLabel *l = gNewLabel(parent, name, text);
    l->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    l->hide();
    return l;
}

} // namespace

frmEventPhc::frmEventPhc(QWidget *parent)
    : clsEventEditorFrame(parent, std::make_unique<clsEventPhc>(clsEventPhc::kContactOutput),
                          QStringLiteral("接点出力イベント（パトライト社 PHC-100A）"))
{
    setObjectName(QStringLiteral("frmEventPhc"));

    // Base settings: port, output mode and pulse width, the busy texts.
    QGridLayout *base = myBaseGrid();
    base->addWidget(gNewLabel(fraBase, QStringLiteral("lblPortNum"), QStringLiteral("COMポート番号：")), 1, 0);
    cmbPortNum = new QComboBox(fraBase);
    cmbPortNum->setObjectName(QStringLiteral("cmbPortNum"));
    // Entry 0 is port 1, so index plus 1 is the port number. The pulse widths below follow the
    // same rule for 1 to 10 seconds.
    for (int n = 1; n <= 99; ++n)
        cmbPortNum->addItem(QStringLiteral("COM %1").arg(n, 2, 10, QLatin1Char('0')));
    base->addWidget(cmbPortNum, 1, 1);
    lblOutputMode = gNewLabel(fraBase, QStringLiteral("lblOutputMode"), QStringLiteral("出力方式："));
    base->addWidget(lblOutputMode, 2, 0);
    cmbOutputMode = new QComboBox(fraBase);
    cmbOutputMode->setObjectName(QStringLiteral("cmbOutputMode"));
    cmbOutputMode->addItems({QStringLiteral("パルス出力"), QStringLiteral("連続出力")});
    base->addWidget(cmbOutputMode, 2, 1);
    cmbPulsWidth = new QComboBox(fraBase);
    cmbPulsWidth->setObjectName(QStringLiteral("cmbPulsWidth"));
    for (int s = 1; s <= 10; ++s)
        cmbPulsWidth->addItem(QStringLiteral("%1 秒間接点出力をON").arg(s));
    base->addWidget(cmbPulsWidth, 2, 2);
    lblActive = myRedLabel(fraBase, QStringLiteral("lblActive"), QStringLiteral("実行しています・・・"));
    lblActivePulse = myRedLabel(fraBase, QStringLiteral("lblActivePulse"),
                                QStringLiteral("※パルス出力の場合は、設定秒数だけ時間がかかります"));
    base->addWidget(lblActive, 1, 3);
    base->addWidget(lblActivePulse, 2, 3);
    cmbPortNum->setCurrentIndex(0);
    cmbOutputMode->setCurrentIndex(0);
    // Index 9 is the last entry, 10 seconds.
    cmbPulsWidth->setCurrentIndex(9);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex. A value kept
    // aside by a setter thus survives loading and is dropped once the user really picks something.
    connect(cmbPortNum, &QComboBox::activated, this, [this] { m_portKept.reset(); });
    connect(cmbPulsWidth, &QComboBox::activated, this, [this] { m_pulseKept.reset(); });
    connect(cmbOutputMode, &QComboBox::activated, this, [this] {
        // The reset must come before OutputMode() is read, or the kept value would still decide
        // whether the pulse width is enabled.
        m_modeKept.reset();
        cmbPulsWidth->setEnabled(!m_busy && OutputMode() == 0);
    });

    // Single page: the instruction, the relay lists, the legend, the test.
    lblSingleMsg = gNewLabel(fraParam0, QStringLiteral("lblMsg"),
                             QStringLiteral("イベント発生時に実行する動作を設定してください。"));
    mySinglePage()->addWidget(lblSingleMsg);
    m_relayGrid = new QGridLayout;
    const QStringList captions = gRelayCaptions(3);
    for (int k = 0; k < 8; ++k) {
        lblRelay[k] = gNewLabel(fraParam0, QStringLiteral("lblRelay_%1").arg(k), captions.at(k));
        cmbRelay[k] = new QComboBox(fraParam0);
        cmbRelay[k]->setObjectName(QStringLiteral("cmbRelay_%1").arg(k));
        cmbRelay[k]->addItems(gRelayChoices());
        // Also tied to activated, so loading a pattern raises no conflict message. The box index
        // counts from 0, the relay number passed on from 1.
        connect(cmbRelay[k], &QComboBox::activated, this, [this, k] { myOnUserRelayChange(k + 1); });
    }
    lblBz1 = gNewLabel(fraParam0, QStringLiteral("lblBz1"), QStringLiteral("（ピピピ・・・）"));
    lblBz2 = gNewLabel(fraParam0, QStringLiteral("lblBz2"), QStringLiteral("（ピーピー・・・）"));
    lblBz1->hide();
    lblBz2->hide();
    myLayoutRelays(false);
    mySinglePage()->addLayout(m_relayGrid);
    auto *legend = new QGridLayout;
    for (int i = 0; i < 6; ++i) {
        lblLegend[i] = gNewLabel(fraParam0, QStringLiteral("lblLegend_%1").arg(i), QString::fromUtf8(kLegend[i]));
        // Two columns, term and explanation: entry 3 lands in row 1, column 1.
        legend->addWidget(lblLegend[i], i / 2, i % 2);
    }
    legend->setColumnStretch(2, 1);
    mySinglePage()->addLayout(legend);
    cmdTest[0] = gNewButton(fraParam0, QStringLiteral("cmdTest_0"), QStringLiteral("動作テスト実行(&T)"));
    mySinglePage()->addLayout(gNewButtonRow({cmdTest[0]}));
    mySinglePage()->addStretch();

    // List page: edit and test, the note, the list, the tips, the legend.
    auto *buttons = new QHBoxLayout;
    cmdEdit = gNewButton(fraParam1, QStringLiteral("cmdEdit"), QStringLiteral("編集(&E)..."));
    connect(cmdEdit, &QPushButton::clicked, this, &frmEventPhc::cmdEdit_Click);
    cmdTest[1] = gNewButton(fraParam1, QStringLiteral("cmdTest_1"), QStringLiteral("動作テスト(&T)"));
    lblTest = gNewLabel(fraParam1, QStringLiteral("lblTest"),
                        QStringLiteral("※動作テストは最後に選択した一行のみが対象となります"));
    buttons->addWidget(cmdEdit);
    buttons->addWidget(cmdTest[1]);
    buttons->addWidget(lblTest);
    buttons->addStretch();
    myListPage()->addLayout(buttons);
    for (qint32 i = 0; i < 2; ++i)
        connect(cmdTest[i], &QPushButton::clicked, this, [this, i] { cmdTest_Click(i); });
    std::vector<Column> relayColumns;
    // Payload column 0 belongs to relay 1, an offset that the cell functions below rely on.
    for (int k = 1; k <= 8; ++k)
        relayColumns.push_back({QString::number(k), 520, true});
    myAddSensorList(1700, 1700, relayColumns);
    auto *tips = new QGridLayout;
    for (int k = 0; k < 8; ++k) {
        lblTips[k] = gNewLabel(fraParam1, QStringLiteral("lblTips_%1").arg(k), QString::fromUtf8(kTips[k]));
        lblTips[k]->hide();
        // Four tips to a row: tip 6 (k = 5) stands in row 1, column 1.
        tips->addWidget(lblTips[k], k / 4, k % 4);
    }
    myListPage()->addLayout(tips);
    auto *listLegend = new QHBoxLayout;
    for (int i = 0; i < 6; ++i) {
        lblListLegend[i] =
            gNewLabel(fraParam1, QStringLiteral("lblListLegend_%1").arg(i), QString::fromUtf8(kLegend[i]));
        listLegend->addWidget(lblListLegend[i]);
    }
    listLegend->addStretch();
    myListPage()->addLayout(listLegend);
    myFinishLoad();
}

void frmEventPhc::myLayoutRelays(bool warningLight)
{
    gLayoutRelayGrid(m_relayGrid, lblRelay, cmbRelay, lblBz1, lblBz2, warningLight);
}

// With no edited event yet, the form counts as contact output, which matches the layout the
// constructor builds.
qint32 frmEventPhc::myEventType() const
{
    return EditedEvent() ? EditedEvent()->EventType() : clsEventPhc::kContactOutput;
}

QString frmEventPhc::myCaption(const QString &strDialogMode) const
{
    const bool contact = myEventType() == clsEventPhc::kContactOutput;
    const QString kind = contact ? QStringLiteral("接点出力イベント（パトライト社 PHC-100A）")
                                 : QStringLiteral("警告灯イベント（パトライト社 PHE-3FBE1）");
    if (strDialogMode == QLatin1String("ADD"))
        return kind + QStringLiteral("の新規作成");
    if (strDialogMode == QLatin1String("EDIT"))
        return kind + QStringLiteral("の編集");
    return QString();
}

// The id is built from the alarm mode and the kind. Mode 1 with contact output gives 1120600 + 20
// + 3 = 1120623; mode 2 with the warning light gives 1120600 + 30 + 4 = 1120634. A mode outside 0
// to 2 gives 0.
qint32 frmEventPhc::myHelpId(qint32 lngAlarmMode) const
{
    if (lngAlarmMode < 0 || lngAlarmMode > 2)
        return 0;
    const qint32 last = myEventType() == clsEventPhc::kContactOutput ? 3 : 4;
    return 1120600 + (lngAlarmMode + 1) * 10 + last;
}

// Turns the contact output layout into that of the warning light; nothing here turns it back. The
// mode and pulse width boxes are only hidden, so their values are still loaded, stored and passed
// to a test.
void frmEventPhc::myApplyWarningLightLayout()
{
    lblOutputMode->hide();
    cmbOutputMode->hide();
    cmbPulsWidth->hide();
    lblBz1->show();
    lblBz2->show();
    const QStringList captions = gRelayCaptions(clsEventPhc::kWarningLight);
    for (int k = 0; k < 8; ++k) {
        lblRelay[k]->setText(captions.at(k));
        lblRelay[k]->setMinimumWidth(gTwipsToPixels(1215));
        lblTips[k]->show();
    }
    myLayoutRelays(true);
    // The legends of both pages are arrays of six labels, hence the loop over two pointers. Only
    // the explanations of ON and OFF change.
    for (QLabel **legend : {lblLegend, lblListLegend}) {
        legend[3]->setText(QStringLiteral("= 作動させる"));
        legend[5]->setText(QStringLiteral("= 停止させる"));
    }
    cLView->setFixedHeight(gTwipsToPixels(3675));
}

void frmEventPhc::myLoadBase(const clsEventFrame &objEvent)
{
    const auto &phc = static_cast<const clsEventPhc &>(objEvent);
    // Any type other than contact output gets the warning light layout.
    if (phc.EventType() != clsEventPhc::kContactOutput)
        myApplyWarningLightLayout();
    setPortNum(phc.PortNum());
    setOutputMode(phc.OutputMode());
    setPulsWidth(phc.PulsWidth());
}

void frmEventPhc::myStoreBase(clsEventFrame &objWork)
{
    auto &phc = static_cast<clsEventPhc &>(objWork);
    phc.setPortNum(PortNum());
    phc.setOutputMode(OutputMode());
    phc.setPulsWidth(PulsWidth());
}

// The kept value has priority over what the box shows, so storing an untouched event writes back
// the number it was loaded with.
qint32 frmEventPhc::PortNum() const
{
    return m_portKept ? *m_portKept : cmbPortNum->currentIndex() + 1;
}

// A number the box cannot show is clamped for display and kept as it is. With 120 the box shows
// COM 99 while PortNum() still returns 120; with 7 nothing is kept and the box alone counts.
void frmEventPhc::setPortNum(qint32 v)
{
    cmbPortNum->setCurrentIndex(myClamp(v, 1, 99) - 1);
    m_portKept = v >= 1 && v <= 99 ? std::nullopt : std::optional<qint32>(v);
}

qint32 frmEventPhc::OutputMode() const
{
    return m_modeKept ? *m_modeKept : cmbOutputMode->currentIndex();
}

// Same scheme as the port. The pulse width depends on the real value and not on the displayed one:
// -1 shows the pulse entry, yet OutputMode() returns -1 and the width box is disabled. The kept
// value must therefore be set before the last line.
void frmEventPhc::setOutputMode(qint32 v)
{
    cmbOutputMode->setCurrentIndex(myClamp(v, 0, 1));
    m_modeKept = v == 0 || v == 1 ? std::nullopt : std::optional<qint32>(v);
    cmbPulsWidth->setEnabled(!m_busy && OutputMode() == 0);
}

qint32 frmEventPhc::PulsWidth() const
{
    return m_pulseKept ? *m_pulseKept : cmbPulsWidth->currentIndex() + 1;
}

// For 0 the box shows 1 second and PulsWidth() returns 0 until the user picks a width.
void frmEventPhc::setPulsWidth(qint32 v)
{
    cmbPulsWidth->setCurrentIndex(myClamp(v, 1, 10) - 1);
    m_pulseKept = v >= 1 && v <= 10 ? std::nullopt : std::optional<qint32>(v);
}

// Relays count from 1 to 8; any other number reads as "_", the character for no setting.
QString frmEventPhc::RelayValue(qint32 n) const
{
    if (n < 1 || n > 8)
        return QStringLiteral("_");
    return QString(gRelayChoiceChar(cmbRelay[n - 1]->currentIndex()));
}

// Text that is not exactly one character selects entry 0, the one the conflict check treats as
// unset. A relay number outside 1 to 8 is ignored.
void frmEventPhc::setRelayValue(qint32 n, const QString &v)
{
    if (n >= 1 && n <= 8)
        cmbRelay[n - 1]->setCurrentIndex(v.size() == 1 ? gRelayChoiceIndex(v.at(0)) : 0);
}

QString frmEventPhc::RelayValues() const
{
    QString out;
    for (qint32 n = 1; n <= 8; ++n)
        out += RelayValue(n);
    return out;
}

// Covers all eight relays even when the pattern is short, so no old setting remains: "CO" sets
// relays 1 and 2 and puts 3 to 8 on entry 0. Characters after the eighth are ignored.
void frmEventPhc::setRelayValues(const QString &v)
{
    for (qint32 n = 1; n <= 8; ++n)
        setRelayValue(n, n <= v.size() ? v.mid(n - 1, 1) : QString());
}

// Reads the stored character and not the displayed text. A missing row, a relay outside 1 to 8 or
// a character other than C and O gives "_".
QString frmEventPhc::LView_RelayValue(qint32 lngListIndex, qint32 lngRelayIndex) const
{
    const QTreeWidgetItem *row = cLView->topLevelItem(lngListIndex - 1);
    if (!row || lngRelayIndex < 1 || lngRelayIndex > 8)
        return QStringLiteral("_");
    const QString tag = row->data(myPayloadColumn(lngRelayIndex - 1), kTagRole).toString();
    return tag == QLatin1String("C") || tag == QLatin1String("O") ? tag : QStringLiteral("_");
}

void frmEventPhc::setLView_RelayValue(qint32 lngListIndex, qint32 lngRelayIndex, const QString &v)
{
    QTreeWidgetItem *row = cLView->topLevelItem(lngListIndex - 1);
    if (row && lngRelayIndex >= 1 && lngRelayIndex <= 8)
        mySetRelayCell(row, lngRelayIndex, v.size() == 1 ? v.at(0) : QChar());
}

// The character is turned into a choice first, and both the text and the stored character come
// from that choice, so the two cannot disagree whatever was passed in.
void frmEventPhc::mySetRelayCell(QTreeWidgetItem *row, qint32 relay, QChar c)
{
    const int choice = gRelayChoiceIndex(c);
    const int column = myPayloadColumn(relay - 1);
    row->setText(column, gRelayChoices().at(choice));
    row->setData(column, kTagRole, QString(gRelayChoiceChar(choice)));
}

// Relays beyond the end of the pattern get a null character. An empty pattern therefore rewrites
// all eight cells, which is how a row without an item is shown.
void frmEventPhc::mySetRelayCells(QTreeWidgetItem *row, const QString &pattern)
{
    for (qint32 k = 1; k <= 8; ++k)
        mySetRelayCell(row, k, k <= pattern.size() ? pattern.at(k - 1) : QChar());
}

// A row that does not exist yields eight "_", the same as a row with nothing set.
QString frmEventPhc::LView_RelayValues(qint32 lngListIndex) const
{
    QString out;
    for (qint32 k = 1; k <= 8; ++k)
        out += LView_RelayValue(lngListIndex, k);
    return out;
}

void frmEventPhc::setLView_RelayValues(qint32 lngListIndex, const QString &v)
{
    if (QTreeWidgetItem *row = cLView->topLevelItem(lngListIndex - 1))
        mySetRelayCells(row, v);
}

void frmEventPhc::myLoadSingle(const clsEventItem &item)
{
    setRelayValues(static_cast<const clsEventPhcItem &>(item).RelayValues());
}

void frmEventPhc::myStoreSingle(clsEventItem &item)
{
    static_cast<clsEventPhcItem &>(item).setRelayValues(RelayValues());
}

void frmEventPhc::myShowListRow(QTreeWidgetItem *row, const clsEventItem *item)
{
    mySetRelayCells(row, item ? static_cast<const clsEventPhcItem *>(item)->RelayValues() : QString());
}

// There is nothing to refuse here: relay values come from fixed lists, and conflicting lamps are
// dealt with as soon as the user picks them.
bool frmEventPhc::myCheckPage(qint32)
{
    return true;
}

void frmEventPhc::myRefreshPageControls()
{
    // The base runs first, so the states set below for a running test have the last word.
    clsEventEditorFrame::myRefreshPageControls();
    lblActive->setVisible(m_busy);
    lblActivePulse->setVisible(m_busy && OutputMode() == 0);
    const bool idle = !m_busy;
    for (QWidget *w : std::initializer_list<QWidget *>{cmdOK, cmdCancel, cmdHelp, fraBase, cTView, fraParam0,
                                                        fraParam1, chkIsEnabled, cmdEdit, cmdTest[1], lblTest})
        w->setEnabled(idle);
    for (QLabel *tip : lblTips)
        tip->setEnabled(idle);
    // This box sits inside fraBase but also depends on the output mode, so enabling the frame
    // alone would not be right for it.
    cmbPulsWidth->setEnabled(idle && OutputMode() == 0);
}

void frmEventPhc::myRefreshPayload(bool enabled)
{
    // The busy flag is included so that a refresh during a test cannot switch these controls back
    // on.
    const bool on = enabled && !m_busy;
    for (int k = 0; k < 8; ++k) {
        lblRelay[k]->setEnabled(on);
        cmbRelay[k]->setEnabled(on);
    }
    for (QLabel *l : lblLegend)
        l->setEnabled(on);
    lblBz1->setEnabled(on);
    lblBz2->setEnabled(on);
    lblSingleMsg->setEnabled(on);
    cmdTest[0]->setEnabled(on);
}

// For the warning light, two relays can be partners that must not both be set. Any entry but 0
// counts as set, OFF included. The box the user has just changed is put back to entry 0, and the
// partner keeps its setting.
void frmEventPhc::myOnUserRelayChange(qint32 k)
{
    if (myEventType() == clsEventPhc::kContactOutput)
        return;
    const qint32 partner = gLampPartner(k);
    if (partner == 0 || cmbRelay[k - 1]->currentIndex() == 0 || cmbRelay[partner - 1]->currentIndex() == 0)
        return;
    gPlainMsgBox(this, gLampConflictMessage(lblRelay[k - 1]->text(), lblRelay[partner - 1]->text()),
                 QMessageBox::Information);
    // setCurrentIndex does not send activated, so this does not call the handler again.
    cmbRelay[k - 1]->setCurrentIndex(0);
}

void frmEventPhc::cmdEdit_Click()
{
    QTreeWidgetItem *current = myCurrentRow();
    if (!current)
        return;
    // The result is applied to selected rows, so the current one is selected when there is no
    // selection.
    if (cLView->selectedItems().isEmpty())
        current->setSelected(true);
    const qint32 index = cLView->indexOfTopLevelItem(current) + 1;
    QString pattern;
    const bool cancelled = gShowModal<frmEventPhcEdit>(
        this,
        [&](frmEventPhcEdit &d) {
            // The edited event is passed along first, then the current row's pattern is filled in
            // as the starting value for all selected rows.
            d.InitDialog(static_cast<const clsEventPhc *>(EditedEvent()));
            d.setRelayValues(LView_RelayValues(index));
        },
        [&](frmEventPhcEdit &d) {
            pattern = d.RelayValues();
            return d.IsCancel();
        },
        true);
    if (!cancelled)
        myApplyToSelectedRows(pattern == QLatin1String("________"), [&](clsEventItem &item) {
            static_cast<clsEventPhcItem &>(item).setRelayValues(pattern);
        });
    cLView->setFocus();
}

void frmEventPhc::mySetBusy(bool busy)
{
    m_busy = busy;
    myRefreshPageControls();
}

void frmEventPhc::myTestFocus(qint32 index)
{
    if (index == 1)
        cLView->setFocus();
    else
        cTView->setFocus();
}

void frmEventPhc::cmdTest_Click(qint32 index)
{
    // The test lets pending events run, so a second click could arrive here while the first test
    // is still going on.
    if (m_busy)
        return;
    QTreeWidgetItem *current = nullptr;
    if (!myAskDeviceTest(index, cTView, current))
        return;
    clsPatlitePhc driver;
    // The driver works on the form's present values, stored or not, including numbers kept aside.
    // For the list page the pattern comes from the row handed back through current, not from the
    // combo boxes.
    driver.SetPortCtl(gGetPortCtl());
    driver.setPortNum(PortNum());
    driver.setOutputMode(OutputMode());
    driver.setPulsWidth(PulsWidth());
    driver.setRelayValues(index == 1 ? LView_RelayValues(cLView->indexOfTopLevelItem(current) + 1) : RelayValues());

    myRunDeviceTest(driver);
    myTestFocus(index);
}

void frmEventPhc::myRunDeviceTest(clsPatlitePhc &driver)
{
    // Busy until the end, whatever happens; the port is closed in every case.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    mySetBusy(true);
    // Used as a scope guard: the deleter does not delete the form but ends the busy state and
    // restores the cursor. It runs on every way out of the function, an exception included, and so
    // only after the failure message has been closed.
    const std::unique_ptr<frmEventPhc, void (*)(frmEventPhc *)> idle(this, [](frmEventPhc *d) {
        d->mySetBusy(false);
        QApplication::restoreOverrideCursor();
    });
    // Lets the busy labels and disabled controls be painted before the port calls hold up the
    // event loop.
    QCoreApplication::processEvents();
    qint32 code = clsPatlitePhc::Done;
    bool failed = false;
    try {
        code = driver.PortOpen();
        // The relays are written only when the port was opened. A result other than Done and a
        // thrown exception both count as a failed test.
        if (code == clsPatlitePhc::Done)
            code = driver.WriteStatus();
        failed = code != clsPatlitePhc::Done;
    } catch (const std::exception &) {
        failed = true;
    }
    driver.PortClose();
    if (failed)
        gPlainMsgBox(this, QStringLiteral("動作テストに失敗しました。\r\n") + clsPatlitePhc::GetErrMsg(code),
                     QMessageBox::Information);
}

// QDialog sends the Escape key here, so while a test runs it is swallowed and the form, which the
// test still uses, stays open.
void frmEventPhc::reject()
{
    if (!m_busy)
        clsEventEditorFrame::reject();
}

// Covers the window's close button, which comes as an event of its own. Ignoring the event keeps
// the window open.
void frmEventPhc::closeEvent(QCloseEvent *event)
{
    if (m_busy) {
        event->ignore();
        return;
    }
    clsEventEditorFrame::closeEvent(event);
}
