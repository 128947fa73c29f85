/*
 * Tests the editor dialog for relay events of kind 3 (contact output) and kind 4 (warning light),
 * from its widgets down to the frames sent to a simulated device. The fixture maps COM port names
 * to the simulator's terminal through an ini file and installs its own port object, so the tests
 * can see what was sent and whether the port was closed. Settings travel from the screen to the
 * dialog's work copy and reach the event at OK, while a device test sends the screen values
 * without storing them. The alarm must be set up before an event is made.
 */
#include "events/widgets/frmEventPhc.h"
#include "events/widgets/frmEventPhcEdit.h"
#include "events/widgets/modEventDialogs.h"

#include "EventWindowTest.h"
#include "ModalDriver.h"
#include "PatliteSimulator.h"
#include "alarm/clsAlarm.h"
#include "alarm/modAlarm.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "events/clsEventPhc.h"
#include "events/clsEvents.h"
#include "events/clsPortCtl.h"
#include "events/modEventWait.h"
#include "model/clsSensors.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>

namespace {

class PhcTest : public EventWindowTest
{
protected:
    void SetUp() override
    {
        EventWindowTest::SetUp();
        // Stops here if the simulator has no terminal, since its path goes into the ini file next.
        // After a fatal failure in SetUp the test body is skipped, but TearDown still runs.
        ASSERT_TRUE(sim.isOpen());
        // COM2 leads to the simulator and COM3 to a path that does not exist, which gives the
        // device test one port that answers and one that cannot be opened.
        writeFile("kelvara.ini", "[SerialPorts]\nCOM2=" + sim.slavePath() + "\nCOM3=" + dir.file("no-such-tty") + "\n");
        gIniFile.setFileName(dir.file("kelvara.ini"));
        // The limit is static and affects each clsPortCtl, so TearDown sets it back to 0. It keeps
        // the tests with a silent device short.
        clsPortCtl::setTimeoutLimit(150);
        gSetPortCtl(&port);
    }
    void TearDown() override
    {
        // The global pointer is withdrawn before the port is closed, because the port is a member
        // and is destroyed together with the fixture.
        gSetPortCtl(nullptr);
        port.Close();
        clsPortCtl::setTimeoutLimit(0);
        gIniFile.setFileName(QString());
        gSetHelpOpener({});
        gSetHelpDir(QString());
        EventWindowTest::TearDown();
    }
    // Call setUpAlarm first, as Init reads the mode and level count from gAlarm. Kind 3 gives
    // contact output and kind 4 the warning light.
    clsEventPhc *newEvent(qint32 kind)
    {
        auto *e = static_cast<clsEventPhc *>(gEvents.Add(kind, QString()));
        e->Init(gAlarm.AlarmMode(), gAlarm.AlarmLevels().Count());
        return e;
    }
    std::unique_ptr<frmEventPhc> open(clsEventPhc *e, const QString &mode = QStringLiteral("EDIT"))
    {
        auto d = std::make_unique<frmEventPhc>();
        d->InitDialog(e, mode);
        d->show();
        return d;
    }
    static void node(frmEventPhc &d, int index)
    {
        auto *tree = d.findChild<QTreeWidget *>("cTView");
        tree->setCurrentItem(tree->topLevelItem(index - 1));
    }
    // A user's choice in a list.
    static void choose(QComboBox *box, int index)
    {
        box->setCurrentIndex(index);
        // Qt emits activated for a user's choice but not for setCurrentIndex, so it is sent by
        // hand. Without it, code that tells a choice from the loading of a page would not see the
        // change.
        Q_EMIT box->activated(index);
    }
    static QComboBox *combo(frmEventPhc &d, const QString &name) { return child<QComboBox>(&d, name); }
    static QComboBox *relay(frmEventPhc &d, int k) { return combo(d, QStringLiteral("cmbRelay_%1").arg(k - 1)); }
    static QPushButton *button(frmEventPhc &d, const char *name) { return child<QPushButton>(&d, name); }
    static QStringList patterns(const clsEventParam &block)
    {
        QStringList out;
        // Reads the stored pattern as it is, not the normalised one on the screen: an item set to
        // "Cx" appears here as "Cx" until OK replaces it.
        for (const clsEventItem *i : block.Items())
            out << QStringLiteral("%1 %2 %3").arg(i->Level()).arg(i->SensorID(),
                                                     static_cast<const clsEventPhcItem *>(i)->RelayValues());
        return out;
    }
    // Runs the device test of the button and gives the message shown ("" for none).
    static QString runTest(frmEventPhc &d, const char *buttonName)
    {
        // Queues the answer to the question and one for a possible error message, both before the
        // click, which does not return until the test is over.
        gAnswerNextPlainBox(QMessageBox::Yes);
        QString shown;
        gAnswerNextPlainBox(QMessageBox::Ok, &shown, 3000);
        button(d, buttonName)->click();
        // A successful test shows no second box. Its unused answer is withdrawn so that it cannot
        // catch a box opened later in the same test.
        gCancelModalDrivers();
        return shown;
    }

    PatliteSimulator sim;
    // Declared after the simulator and therefore destroyed before it, so the port is gone before
    // the terminal it may have used.
    clsPortCtl port;
};

} // namespace

TEST_F(PhcTest, LayoutCaptionsAndHelpFollowTheKind)
{
    setUpAlarm(0, 2);
    gSetHelpDir(dir.path());
    QStringList opened;
    gSetHelpOpener([&](const QUrl &url) { opened << url.fileName(); });
    for (const char *id : {"1120613", "1120623", "1120633", "1120614", "1120624", "1120634"})
        dir.write(QString::fromLatin1(id) + ".html", "x");
    struct Case
    {
        qint32 kind;
        const char *mode;
        QString caption;
    };
    const Case cases[] = {
        {3, "ADD", "接点出力イベント（パトライト社 PHC-100A）の新規作成"},
        {3, "EDIT", "接点出力イベント（パトライト社 PHC-100A）の編集"},
        {4, "ADD", "警告灯イベント（パトライト社 PHE-3FBE1）の新規作成"},
        {4, "EDIT", "警告灯イベント（パトライト社 PHE-3FBE1）の編集"},
        {4, "X", "接点出力イベント（パトライト社 PHC-100A）"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        auto d = open(newEvent(c.kind), c.mode);
        EXPECT_EQ(d->windowTitle(), c.caption);
        const bool light = c.kind == 4;
        EXPECT_EQ(combo(*d, "cmbOutputMode")->isHidden(), light);
        EXPECT_EQ(combo(*d, "cmbPulsWidth")->isHidden(), light);
        EXPECT_EQ(child<QLabel>(d.get(), "lblOutputMode")->isHidden(), light);
        EXPECT_EQ(child<QLabel>(d.get(), "lblBz1")->isHidden(), !light);
        EXPECT_EQ(child<QLabel>(d.get(), "lblTips_0")->isHidden(), !light);
        EXPECT_EQ(child<QLabel>(d.get(), "lblTips_3")->text(), QStringLiteral("4．ブザー１（ピピピ・・・）"));
        EXPECT_EQ(child<QLabel>(d.get(), "lblRelay_0")->text(), light ? "赤ランプ　点灯：" : "接点No.1：");
        EXPECT_EQ(child<QLabel>(d.get(), "lblRelay_5")->text(), light ? "赤ランプ　点滅：" : "接点No.6：");
        EXPECT_EQ(child<QLabel>(d.get(), "lblListLegend_3")->text(), light ? "= 作動させる" : "= 接点をONに設定する");
        EXPECT_EQ(child<QLabel>(d.get(), "lblLegend_5")->text(), light ? "= 停止させる" : "= 接点をOFFに設定する");
        auto *list = child<QTreeWidget>(d.get(), "cLView");
        // Columns 2 to 9 hold the eight relays, so relay k is in column k + 1. Column 10 exists
        // but stays hidden.
        EXPECT_EQ(list->columnCount(), 11);
        EXPECT_EQ(list->headerItem()->text(2), QStringLiteral("1"));
        EXPECT_TRUE(list->isColumnHidden(10));
    }
    // The expected help names combine mode and kind: the last digit is the kind and the one before
    // it is the mode plus 1. Mode 2 with kind 4 thus gives 1120634.
    for (qint32 kind : {3, 4}) {
        for (qint32 mode : {0, 1, 2}) {
            setUpAlarm(mode, 2);
            auto d = open(newEvent(kind));
            button(*d, "cmdHelp")->click();
        }
    }
    EXPECT_EQ(opened, (QStringList{"1120613.html", "1120623.html", "1120633.html", "1120614.html", "1120624.html",
                                   "1120634.html"}));
}

TEST_F(PhcTest, BaseSettingsAndValuesOutsideTheLists)
{
    setUpAlarm(0, 2);
    clsEventPhc *e = newEvent(3);
    e->setPortNum(7);
    e->setOutputMode(0);
    e->setPulsWidth(4);
    auto d = open(e);
    // These names are the lists on the screen. Inside this test port hides the fixture's port
    // object.
    auto *port = combo(*d, "cmbPortNum");
    auto *mode = combo(*d, "cmbOutputMode");
    auto *pulse = combo(*d, "cmbPulsWidth");
    EXPECT_EQ(port->count(), 99);
    EXPECT_EQ(port->itemText(0), QStringLiteral("COM 01"));
    EXPECT_EQ(port->itemText(98), QStringLiteral("COM 99"));
    EXPECT_EQ(pulse->itemText(9), QStringLiteral("10 秒間接点出力をON"));
    EXPECT_EQ(port->currentText(), QStringLiteral("COM 07"));
    EXPECT_EQ(pulse->currentText(), QStringLiteral("4 秒間接点出力をON"));
    EXPECT_TRUE(pulse->isEnabled());
    choose(mode, 1);
    // The pulse width matters for pulse output alone, which is mode 0. With continuous output its
    // list is disabled, but the value is kept, so 4 is still stored at OK below.
    EXPECT_FALSE(pulse->isEnabled());
    choose(mode, 0);
    EXPECT_TRUE(pulse->isEnabled());
    choose(mode, 1);
    // Entries count from 0 and ports from 1, so entry 11 is COM 12.
    choose(port, 11);
    button(*d, "cmdOK")->click();
    EXPECT_EQ(e->PortNum(), 12);
    EXPECT_EQ(e->OutputMode(), 1);
    EXPECT_EQ(e->PulsWidth(), 4);

    // Values no list holds show the nearest entry and stay unless that list is changed.
    e->setPortNum(120);
    e->setOutputMode(5);
    e->setPulsWidth(0);
    auto again = open(e);
    EXPECT_EQ(combo(*again, "cmbPortNum")->currentText(), QStringLiteral("COM 99"));
    EXPECT_EQ(combo(*again, "cmbOutputMode")->currentText(), QStringLiteral("連続出力"));
    EXPECT_EQ(combo(*again, "cmbPulsWidth")->currentText(), QStringLiteral("1 秒間接点出力をON"));
    // Entry 2 stands for 3 seconds. This is the one list the user touches, so 3 is stored, while
    // 120 and 5 survive OK although the screen shows COM 99 and continuous output.
    choose(combo(*again, "cmbPulsWidth"), 2);
    button(*again, "cmdOK")->click();
    EXPECT_EQ(e->PortNum(), 120);
    EXPECT_EQ(e->OutputMode(), 5);
    EXPECT_EQ(e->PulsWidth(), 3);
}

TEST_F(PhcTest, SinglePagesOfTheWarningLightKeepLampsApart)
{
    // Three levels in mode 2 give two pages for level changes, stored as items 1 and 2 of
    // ZentaiParam, and a third page stored in the common item of KobetuParam.
    setUpAlarm(2, 3);
    clsEventPhc *e = newEvent(4);
    static_cast<clsEventPhcItem *>(e->ZentaiParam().Items().Item(1))->setRelayValues("_____C__");
    static_cast<clsEventPhcItem *>(e->ZentaiParam().Items().Item(2))->setRelayValues("CxO");
    auto d = open(e);
    EXPECT_EQ(d->RelayValues(), QStringLiteral("_____C__"));
    // Loading a page whose steady red is on after one whose flashing red is: no message.
    node(*d, 2);
    EXPECT_EQ(d->RelayValues(), QStringLiteral("C_O_____"));
    EXPECT_EQ(relay(*d, 2)->currentText(), QStringLiteral("---"));
    // The user's change follows the lamp rule; the buzzers are free.
    QString shown;
    gAnswerNextPlainBox(QMessageBox::Ok, &shown);
    choose(relay(*d, 6), 2);
    EXPECT_EQ(shown, QStringLiteral("「赤ランプ　点滅」 と 「赤ランプ　点灯」は同時に設定できません。"));
    EXPECT_EQ(relay(*d, 6)->currentText(), QStringLiteral("---"));
    choose(relay(*d, 4), 1);
    choose(relay(*d, 5), 2);
    // Relay 7 may be set because its partner, relay 2, has no setting: the x of the stored "CxO"
    // counts as none. Together with the buzzers this gives "C_OCO_C_".
    choose(relay(*d, 7), 1);
    EXPECT_EQ(d->RelayValues(), QStringLiteral("C_OCO_C_"));
    node(*d, 1);
    EXPECT_EQ(d->RelayValues(), QStringLiteral("_____C__"));
    // Page 21: switched off, the relay lists and the test are disabled.
    node(*d, 3);
    auto *chk = child<QCheckBox>(d.get(), "chkIsEnabled");
    EXPECT_FALSE(chk->isChecked());
    EXPECT_FALSE(relay(*d, 1)->isEnabled());
    EXPECT_FALSE(button(*d, "cmdTest_0")->isEnabled());
    chk->click();
    EXPECT_TRUE(relay(*d, 1)->isEnabled());
    EXPECT_TRUE(button(*d, "cmdTest_0")->isEnabled());
    choose(relay(*d, 3), 1);
    // OK also stores the page on display. The third page was never left after its change, yet its
    // pattern and its switch reach the event.
    button(*d, "cmdOK")->click();
    EXPECT_EQ(static_cast<clsEventPhcItem *>(e->ZentaiParam().Items().Item(1))->RelayValues(), "_____C__");
    EXPECT_EQ(static_cast<clsEventPhcItem *>(e->ZentaiParam().Items().Item(2))->RelayValues(), "C_OCO_C_");
    EXPECT_TRUE(e->KobetuParam().IsEnabled());
    EXPECT_EQ(static_cast<clsEventPhcItem &>(e->KobetuParam().Common()).RelayValues(), "__C_____");
}

// Checks that one pattern from the relay dialog goes to all selected rows, and that a blank
// pattern deletes items. Sensor C alone starts with an item, stored in the short form "Cx".
TEST_F(PhcTest, ListRowsTakeThePatternOfTheRelayDialog)
{
    setUpAlarm(1, 2);
    QList<clsSensor *> s;
    for (const char *name : {"A", "B", "C", "D"})
        s << addSensor(name);
    clsEventPhc *e = newEvent(3);
    e->KobetuParam().Items().Add(1, s[2]->SensorID(), &gSensors);
    static_cast<clsEventPhcItem *>(e->KobetuParam().Items().Item(1))->setRelayValues("Cx");
    auto d = open(e);
    auto *list = child<QTreeWidget>(d.get(), "cLView");
    EXPECT_EQ(list->topLevelItem(2)->text(2), QStringLiteral("ON"));
    EXPECT_EQ(list->topLevelItem(2)->text(3), QStringLiteral("---"));
    EXPECT_EQ(d->LView_RelayValues(3), QStringLiteral("C_______"));
    EXPECT_EQ(d->LView_RelayValues(1), QStringLiteral("________"));

    list->clearSelection();
    list->topLevelItem(3)->setSelected(true);
    // Row 3 becomes current while row 4 stays selected. The relay dialog then starts with the
    // pattern of row 3, already filled up to "C_______".
    list->setCurrentItem(list->topLevelItem(2), 0, QItemSelectionModel::Select);
    QString startedWith, title;
    gOnNextModal("frmEventPhcEdit", [&](QWidget *w) {
        auto *edit = static_cast<frmEventPhcEdit *>(w);
        title = w->windowTitle();
        startedWith = edit->RelayValues();
        edit->setRelayValues("C_O");
        w->findChild<QPushButton *>("cmdOK")->click();
    });
    button(*d, "cmdEdit")->click();
    EXPECT_EQ(title, QStringLiteral("接点出力動作の選択"));
    EXPECT_EQ(startedWith, QStringLiteral("C_______"));
    for (int row : {3, 4}) {
        EXPECT_EQ(d->LView_RelayValues(row), QStringLiteral("C_O_____"));
        EXPECT_EQ(list->topLevelItem(row - 1)->text(4), QStringLiteral("OFF"));
        // The cell shows a caption, but the letter itself is kept in the user data. Column 4
        // belongs to relay 3, the O of "C_O_____".
        EXPECT_EQ(list->topLevelItem(row - 1)->data(4, Qt::UserRole).toString(), QStringLiteral("O"));
    }
    EXPECT_EQ(list->selectedItems(), QList<QTreeWidgetItem *>{list->topLevelItem(0)});
    EXPECT_EQ(patterns(d->WorkCopy()->KobetuParam()),
              (QStringList{"1 " + s[2]->SensorID() + " C_O_____", "1 " + s[3]->SensorID() + " C_O_____"}));

    // All "---" removes the items of the selected rows.
    list->topLevelItem(3)->setSelected(true);
    gOnNextModal("frmEventPhcEdit", [&](QWidget *w) {
        static_cast<frmEventPhcEdit *>(w)->setRelayValues("");
        w->findChild<QPushButton *>("cmdOK")->click();
    });
    button(*d, "cmdEdit")->click();
    EXPECT_EQ(d->LView_RelayValues(4), QStringLiteral("________"));
    EXPECT_EQ(list->topLevelItem(3)->text(2), QStringLiteral("---"));
    EXPECT_EQ(patterns(d->WorkCopy()->KobetuParam()), QStringList{"1 " + s[2]->SensorID() + " C_O_____"});
    EXPECT_EQ(patterns(e->KobetuParam()), QStringList{"1 " + s[2]->SensorID() + " Cx"});
    button(*d, "cmdOK")->click();
    EXPECT_EQ(patterns(e->KobetuParam()), QStringList{"1 " + s[2]->SensorID() + " C_O_____"});
}

// The device test takes port, output mode and pattern from the screen. Whether it succeeds or
// fails, the port is closed, the dialog can be used again and nothing is stored.
TEST_F(PhcTest, DeviceTestSendsTheScreenSettingsAndAlwaysClosesThePort)
{
    setUpAlarm(2, 2);
    clsEventPhc *e = newEvent(3);   // stored: COM 1, continuous, 10 s
    auto d = open(e);
    choose(combo(*d, "cmbPortNum"), 1);
    d->setRelayValues("CC_O");
    // No: nothing is sent.
    gAnswerNextPlainBox(QMessageBox::No);
    button(*d, "cmdTest_0")->click();
    EXPECT_TRUE(sim.frames().isEmpty());

    EXPECT_EQ(runTest(*d, "cmdTest_0"), QString());
    // Relay k is bit k - 1 of a mask. "CC_O" switches relay 4 off, mask 08, and relays 1 and 2 on,
    // mask 03. The digit before the mask is 0 for off and 1 for on, and the off frame goes first.
    EXPECT_EQ(sim.frames(), QStringList({"@??008!", "@??103!"}));
    EXPECT_EQ(sim.relays(), 0x03u);
    // Output throws on a port that is not open, which makes it a simple probe for the closed
    // state. The same probe follows each failing case below.
    EXPECT_THROW(port.Output("x"), std::exception);   // closed again

    struct Case
    {
        const char *name;
        int port;
        std::initializer_list<PatliteSimulator::Reply> replies;
        QString message;
    };
    using R = PatliteSimulator::Reply;
    // The first two cases queue three replies each, so that repeated attempts at the frame fail
    // too. The last one needs none, because COM3 cannot be opened and nothing is sent.
    const Case cases[] = {
        {"refused", 2, {{R::Refuse}, {R::Refuse}, {R::Refuse}}, "動作テストに失敗しました。\n通信不良です。"},
        {"silent", 2, {{R::Silent}, {R::Silent}, {R::Silent}}, "動作テストに失敗しました。\n受信タイムアウトです。"},
        {"no device", 3, {}, "動作テストに失敗しました。\nCOMポートのオープンに失敗しました。"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        choose(combo(*d, "cmbPortNum"), c.port - 1);
        sim.queueReplies(c.replies);
        d->setRelayValues("_______C");
        EXPECT_EQ(runTest(*d, "cmdTest_0"), c.message);
        EXPECT_THROW(port.Output("x"), std::exception);
        EXPECT_FALSE(d->IsBusy());
        EXPECT_TRUE(button(*d, "cmdOK")->isEnabled());
    }
    // Nothing was stored.
    EXPECT_EQ(e->PortNum(), 1);
    EXPECT_EQ(static_cast<clsEventPhcItem *>(d->WorkCopy()->ZentaiParam().Items().Item(1))->RelayValues(), "");
}

// With pulse output the device test switches the relay on, waits for the pulse width and switches
// it off. The dialog has to refuse input and closing during the wait, or it could disappear before
// the off frame is sent.
TEST_F(PhcTest, APulseTestKeepsTheDialogBusy)
{
    setUpAlarm(0, 2);
    addSensor("A");
    clsEventPhc *e = newEvent(3);
    e->setPortNum(2);
    e->setOutputMode(0);
    e->setPulsWidth(3);
    e->KobetuParam().Items().Add(1, gSensors.Item(1)->SensorID(), &gSensors);
    static_cast<clsEventPhcItem *>(e->KobetuParam().Items().Item(1))->setRelayValues("C_______");
    auto d = open(e);
    bool checked = false;
    // Replaces the wait, so no real time passes, and uses the moment between the two frames to
    // inspect the dialog. Calls that do not yield are other waits and return at once.
    gSetEventWait([&](qint32 ms, bool yields) {
        if (!yields)
            return;
        checked = true;
        // The width is set in seconds and the wait is in milliseconds: 3 becomes 3000.
        EXPECT_EQ(ms, 3000);
        EXPECT_EQ(sim.relays(), 0x01u);   // on during the pulse
        EXPECT_TRUE(d->IsBusy());
        EXPECT_FALSE(child<QLabel>(d.get(), "lblActive")->isHidden());
        EXPECT_FALSE(child<QLabel>(d.get(), "lblActivePulse")->isHidden());
        for (const char *name : {"cmdOK", "cmdCancel", "cmdHelp", "cmdEdit", "cmdTest_1"})
            EXPECT_FALSE(button(*d, name)->isEnabled()) << name;
        EXPECT_FALSE(child<QTreeWidget>(d.get(), "cTView")->isEnabled());
        EXPECT_FALSE(child<QLineEdit>(d.get(), "txtEventName")->isEnabled());
        QCloseEvent close;
        QApplication::sendEvent(d.get(), &close);
        EXPECT_FALSE(close.isAccepted());
        // QDialog calls reject for the Escape key without a close event, so this second way out
        // has to be blocked as well.
        d->reject();
        EXPECT_TRUE(d->isVisible());
    });
    // The test selects no row itself, so it relies on the dialog opening with the single row ready
    // for the button.
    EXPECT_EQ(runTest(*d, "cmdTest_1"), QString());
    // The checks in the wait function count only if it was called, so the flag proves that a
    // yielding wait took place.
    EXPECT_TRUE(checked);
    EXPECT_EQ(sim.frames(), QStringList({"@??101!", "@??001!"}));
    EXPECT_EQ(sim.relays(), 0x00u);
    EXPECT_TRUE(d->IsCancel());   // the refused close did not cancel
    EXPECT_TRUE(child<QLabel>(d.get(), "lblActive")->isHidden());
    EXPECT_TRUE(button(*d, "cmdOK")->isEnabled());
    EXPECT_TRUE(child<QTreeWidget>(d.get(), "cTView")->isEnabled());
}
