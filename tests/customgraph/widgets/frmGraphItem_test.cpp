// The custom graph dialog through gShowGraphItem, driven by its controls on
// a temporary data folder with a pipe strain gauge and a borehole tilt
// meter; the picker, the heights dialog, the sensors' graph dialog and the
// message boxes answered by the modal driver.

#include "customgraph/widgets/frmGraphItem.h"
#include "customgraph/widgets/modFrmShowGraphItem.h"

#include "ModalDriver.h"
#include "WidgetLookup.h"
#include "TestDataDir.h"
#include "core/clsIniFile.h"
#include "core/modDateText.h"
#include "core/modNumberText.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modMyApp.h"
#include "customgraph/clsGraphItems.h"
#include "graph/clsGraphChild.h"
#include "graph/clsGraphChilds.h"
#include "graph/clsGraphFrame.h"
#include "model/clsFolders.h"
#include "model/clsSensors.h"
#include "model/widgets/clsSensorDialog.h"
#include "model/widgets/modFrmShowSensor.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"
#include "QStringPrint.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

void click(QWidget *w, const QString &name)
{
    child<QPushButton>(w, name)->click();
}

// The sensors' graph dialog: OK writes a title into the graph it edits.
class FakeGraphDialog : public clsSensorDialog
{
public:
    explicit FakeGraphDialog(QWidget *owner) : clsSensorDialog(owner, true)
    {
        // The modal driver finds the dialog by this object name.
        setObjectName("fakeGraphDialog");
        myNewOKButton();
        myNewCancelButton();
    }
    void InitDialog(clsSensor *, const QString &, const QString &) override {}
    void InitDialogForParam(clsSensor *, clsDataGrid *) override {}
    // Keeps a pointer to the graph itself, so the title set on OK goes straight into the dialog's
    // own graph.
    void InitDialogForGraph(clsSensor *, clsGraphChild *g) override { m_graph = g; }
    void cmdOK_Click() override
    {
        m_graph->setTitle("edited");
        clsSensorDialog::cmdOK_Click();
    }
    clsGraphChild *m_graph = nullptr;
};

// Joins the cells of each row with "|", so a test can match the leading columns by prefix and the
// height by suffix.
QStringList rows(QWidget *d)
{
    QStringList out;
    auto *list = child<QTreeWidget>(d, "cLView");
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cols;
        for (int c = 0; c < list->columnCount(); ++c)
            cols << list->topLevelItem(i)->text(c);
        out << cols.join('|');
    }
    return out;
}

void selectRow(QWidget *d, int row)   // 0-based
{
    auto *list = child<QTreeWidget>(d, "cLView");
    // Clears first so that exactly one row is selected when a button acts on the selection.
    list->clearSelection();
    list->topLevelItem(row)->setSelected(true);
}

} // namespace

class GraphItemDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clsIniFile::ClearCache();
        gSetDataDir(dir.path());
        gLogDebug.Clear();
        gLogNormal.Clear();
        // The logs go into the temporary folder, where a test can check that the file was created.
        gLogNormal.setFileName(dir.file("log_normal.txt"));
        gLogDebug.setFileName(dir.file("log_debug.txt"));
        gRegisterTiltPipeStrainTypes();
        // Both sensor types open the fake dialog, so the property button can be driven without the
        // real sensor dialogs.
        for (int t : {1, 2})
            gRegisterSensorDialog(t, [](QWidget *o) { return new FakeGraphDialog(o); });
        gFolders.setINIFILENAME("folder_list.ini");
        gCustomGraphFolders.setINIFILENAME("graphitem_folder_list.ini");
        // Sensor folders and custom-graph folders are separate registers: DIR0001 is 斜面 in the
        // first and A in the second.
        gFolders.Add("DIR0001")->setName("斜面");
        gCustomGraphFolders.Add("DIR0001")->setName("A");
        gCustomGraphFolders.Add("DIR0002")->setName("B");
        ph = gSensors.Add(1, "DIR0001", "PH0001");
        ks = gSensors.Add(2, "DIR0001", "KS0001");
        ASSERT_TRUE(ph && ks);
        ph->setName("P-1");
        ks->setName("K-1");
    }
    void TearDown() override
    {
        // Comes first because waiting drivers may hold references to locals of the test body,
        // which has already ended.
        gCancelModalDrivers();
        gSetHelpOpener({});
        gSetHelpDir(QString());
        // An empty factory takes the fake dialog out again, so it does not stay in the global
        // table for other tests.
        for (int t : {1, 2})
            gRegisterSensorDialog(t, {});
        while (gSensors.Count() > 0)
            gSensors.Remove(1);
        while (gFolders.Count() > 0)
            gFolders.Remove(1);
        while (gCustomGraphFolders.Count() > 0)
            gCustomGraphFolders.Remove(1);
        gCustomGraphs.Clear();
        gLogNormal.setFileName(QString());
        gLogDebug.setFileName(QString());
        clsIniFile::ClearCache();
    }

    // Opens the dialog, runs `act` on it, then presses OK when `ok` (and
    // Cancel when it is still open); gives DlgReturn.
    qint32 run(const QString &folderId, const QString &id, const std::function<void(QWidget *)> &act, bool ok = true)
    {
        // The driver has to be queued before gShowGraphItem, which blocks until the dialog closes.
        gOnNextModal("frmGraphItem", [act, ok](QWidget *d) {
            act(d);
            // `act` may have closed the dialog itself. If it is still open after OK, a check
            // refused the input, and Cancel ends the modal loop so the test cannot hang.
            if (ok && d->isVisible())
                click(d, "cmdOK");
            if (d->isVisible())
                click(d, "cmdCancel");
        });
        // The tests rely on three results: 0 after Cancel, 1 after a saved edit that leaves the
        // graph list alone, 2 for a new graph or a changed list.
        return gShowGraphItem(nullptr, folderId, id);
    }
    // Adds the picker's rows (0-based) through 追加.
    static void addRows(QWidget *d, const QList<int> &pick)
    {
        // Queued before the click, since cmdAdd returns only after the picker has closed.
        gOnNextModal("frmGraphSelect", [pick](QWidget *p) {
            auto *list = child<QTreeWidget>(p, "cLView");
            // Removes any selection the picker opens with, so exactly the given rows are added; an
            // empty `pick` still presses OK.
            list->clearSelection();
            for (int r : pick)
                list->topLevelItem(r)->setSelected(true);
            click(p, "cmdOK");
        });
        click(d, "cmdAdd");
    }
    // A saved custom graph "g0001" in folder A with graphs of the sensors.
    void saveGraph(std::initializer_list<clsSensor *> sensors, const QString &extraPage = QString())
    {
        // The ID is fixed, so callers that save again in a loop empty the register first: Add
        // refuses an ID that is already there.
        clsGraphItem *g = gCustomGraphs.Add("DIR0001", "g0001");
        g->setName("既存");
        clsGraphFrame page;
        // The page differs from the defaults of a new graph (24 hours instead of 30 days, option 2
        // instead of 1), so values really read from the file can be told apart. The base time has
        // half an hour on purpose, as the dialog shows whole hours only.
        page.setXTimeOption(2);
        page.setXTimeUnit("h");
        page.setXTimeScale(24);
        page.setXBaseTime(QDateTime(QDate(2020, 5, 6), QTime(10, 30)));
        int n = 0;
        for (clsSensor *s : sensors) {
            clsGraphChild *c = page.GraphChilds().Add(s, 1, false);
            // Titles T1, T2 and so on follow the original order, which makes moved or deleted
            // graphs visible later.
            c->setTitle(QString("T%1").arg(++n));
            c->setHeightPercent(30);
        }
        ASSERT_TRUE(g->SaveGraphItemParameter());
        ASSERT_TRUE(g->SaveGraphFrame(page));
        ASSERT_TRUE(gCustomGraphs.SaveGraphItemList());
        if (!extraPage.isEmpty())
            dir.writeCp932("graphitem_g0001.ini", dir.readCp932("graphitem_g0001.ini") + extraPage);
        // The dialog must read what is on disk, above all after the file was extended by hand.
        clsIniFile::ClearCache();
    }
    QString ini(const QString &file, const QString &section, const QString &key) const
    {
        clsIniFile::ClearCache();
        clsIniFile f(dir.file(file));
        f.setSection(section);
        // The marker keeps a key that is absent apart from one saved with an empty value.
        return f.ReadStr(key, "<missing>");
    }
    // The page of the custom graph as saved.
    void loadBack(const QString &id, clsGraphFrame &page)
    {
        clsIniFile::ClearCache();
        // A failed ASSERT leaves only this helper; the test itself goes on with whatever the page
        // holds.
        ASSERT_TRUE(gCustomGraphs.Item(id)->LoadGraphFrame(page, gSensors, false));
    }

    TestDataDir dir;
    clsSensor *ph = nullptr;
    clsSensor *ks = nullptr;
};

TEST_F(GraphItemDialogTest, NewGraphShowsThePageDefaultsAndCancelLeavesNoTrace)
{
    int help = 0;
    dir.write("help/1110200.html", "");
    gSetHelpDir(dir.file("help/"));
    // Turns the opened file name into the help number: 1110200.html gives 1110200.
    gSetHelpOpener([&help](const QUrl &u) { help = u.fileName().section('.', 0, 0).toInt(); });
    const QDateTime now = gNow();
    const qint32 result = run("DIR0001", "", [&](QWidget *d) {
        EXPECT_EQ(d->windowTitle(), "カスタムグラフの新規作成");
        auto *f = static_cast<frmGraphItem *>(d);
        EXPECT_EQ(child<QLineEdit>(d, "txtName")->text(), "");
        EXPECT_EQ(child<QLineEdit>(d, "txtSizeW")->text(), "650");
        EXPECT_EQ(child<QLineEdit>(d, "txtSizeH")->text(), "800");
        EXPECT_EQ(child<QComboBox>(d, "cmbXTimeUnit")->currentText(), "日単位で");
        EXPECT_EQ(child<QComboBox>(d, "cmbXTimeScale")->currentText(), "30日間");
        EXPECT_TRUE(child<QRadioButton>(d, "optXTimeOption_1")->isChecked());
        // The default base time is the current hour with its minutes dropped: 14:37 gives 14:00.
        EXPECT_EQ(f->BaseTime(), QDateTime(now.date(), QTime(now.time().hour(), 0)));
        EXPECT_EQ(child<QComboBox>(d, "cmbBaseMode")->currentText(), "時間軸の右端時刻を指定");
        EXPECT_FALSE(child<QCheckBox>(d, "chkIs2Col")->isChecked());
        EXPECT_EQ(child<QLineEdit>(d, "txtIndexFor2Col")->text(), "2");
        // The index is locked until two columns are chosen, though it already shows 2.
        EXPECT_FALSE(child<QLineEdit>(d, "txtIndexFor2Col")->isEnabled());
        EXPECT_EQ(child<QTreeWidget>(d, "cLView")->topLevelItemCount(), 0);
        // Option 1 is preselected, and the base fields can be edited only with option 2.
        for (const char *name : {"txtBaseYear", "txtBaseMonth", "txtBaseDay", "txtBaseHour"})
            EXPECT_FALSE(child<QLineEdit>(d, name)->isEnabled()) << name;
        EXPECT_EQ(gCustomGraphs.Count(), 1);   // in the register while open
        click(d, "cmdHelp");
        child<QLineEdit>(d, "txtName")->setText("捨てる");
        d->close();                            // the close box is Cancel
    }, false);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(help, 1110200);
    EXPECT_EQ(gCustomGraphs.Count(), 0);
    // The pattern covers the lists as well as the graph files, so Cancel may not have written any
    // of them.
    EXPECT_EQ(QDir(dir.path()).entryList({"graphitem*"}, QDir::Files), QStringList());
}

TEST_F(GraphItemDialogTest, NewGraphWithTwoGraphsIsSavedWithHalfHeightsAndLogged)
{
    QString id;
    const qint32 result = run("DIR0002", "", [&](QWidget *d) {
        child<QLineEdit>(d, "txtName")->setText("新グラフ");
        child<QLineEdit>(d, "txtMemo")->setText("メモ");
        // Picker rows run by sensor and then by graph type: the gauge fills rows 0 to 3, so row 4
        // is the first one of the tilt meter.
        addRows(d, {1, 4});   // graph type 2 of the gauge, graph type 1 of the tilt meter
        const QStringList r = rows(d);
        ASSERT_EQ(r.size(), 2);
        EXPECT_TRUE(r[0].startsWith("01|斜面|P-1|" + ph->SensorTypeName() + "|" + ph->GraphTypeName(2) + "|"));
        // A graph just added still shows its full height; the heights are fitted to the column on
        // OK.
        EXPECT_TRUE(r[0].endsWith("|100.0%"));
        EXPECT_TRUE(r[1].startsWith("02|斜面|K-1|" + ks->SensorTypeName() + "|" + ks->GraphTypeName(1) + "|"));
        // The ID is generated, so it is taken from the register while the dialog is open and used
        // for the file name below.
        id = gCustomGraphs.Item(1)->GraphItemID();
    });
    EXPECT_EQ(result, 2);
    ASSERT_EQ(gCustomGraphs.Count(), 1);
    EXPECT_EQ(ini("graphitem_list.ini", "GraphItemIndex1", "GraphItemID"), id);
    EXPECT_EQ(ini("graphitem_list.ini", "GraphItemIndex1", "FolderID"), "DIR0002");
    const QString file = "graphitem_" + id + ".ini";
    EXPECT_EQ(ini(file, "GraphItem", "Name"), "新グラフ");
    EXPECT_EQ(ini(file, "GraphItem", "Memo"), "メモ");
    clsGraphFrame page;
    loadBack(id, page);
    ASSERT_EQ(page.GraphChilds().Count(), 2);
    EXPECT_EQ(page.GraphChilds().Item(1)->Sensor(), ph);
    EXPECT_EQ(page.GraphChilds().Item(1)->GraphType(), 2);
    EXPECT_EQ(page.GraphChilds().Item(2)->Sensor(), ks);
    for (int i = 1; i <= 2; ++i) {
        // Two graphs of 100 make 200 in one column, so each is scaled to 50.
        EXPECT_DOUBLE_EQ(page.GraphChilds().Item(i)->HeightPercent(), 50.0);
        // Each graph takes over the time axis of the page, here the default of 30 days.
        EXPECT_EQ(page.GraphChilds().Item(i)->XTimeUnit(), "d");
        EXPECT_EQ(page.GraphChilds().Item(i)->XTimeScale(), 30);
    }
    const QString line = "カスタムグラフ『新グラフ』が追加されました。";
    EXPECT_TRUE(gLogNormal.Line(gLogNormal.Count()).contains(line));
    EXPECT_TRUE(gLogDebug.Line(gLogDebug.Count()).contains(line));
    EXPECT_TRUE(QFile::exists(dir.file("log_normal.txt")));
}

TEST_F(GraphItemDialogTest, OkChecksEachFieldInTurnAndPutsTheFocusOnIt)
{
    const QString nan = "数値でない文字が入力されている項目があります。\n内容を確認してください。";
    const auto range = [](const char *lo, const char *hi) {
        // Both limits go into one arg() call, which fills %1 and %2 together.
        return QString("入力された数値が入力範囲を超えています。\n%1～%2の範囲で入力してください。").arg(lo, hi);
    };
    struct Case
    {
        const char *field;
        const char *text;
        int option;
        QString message;   // "" passes
    };
    // The upper size limit is inclusive: 2048 passes and 2049 does not. An empty field gets the
    // message about non-numeric text, not the one about the range.
    const Case cases[] = {
        {"txtSizeW", "99", 1, range("100", "2048")},
        {"txtSizeW", "2049", 1, range("100", "2048")},
        {"txtSizeH", "", 1, nan},
        {"txtSizeH", "2048", 1, ""},
        {"txtBaseYear", "1899", 2, range("1900", "2999")},
        {"txtBaseMonth", "13", 2, range("1", "12")},
        {"txtBaseDay", "0", 2, range("1", "31")},
        {"txtBaseHour", "24", 2, range("0", "23")},
        {"txtBaseHour", "", 0, ""},   // not checked without option 2
    };
    for (const Case &c : cases) {
        QString shown;
        QString focused;
        const qint32 result = run("DIR0001", "", [&](QWidget *d) {
            child<QRadioButton>(d, QString("optXTimeOption_%1").arg(c.option))->click();
            child<QComboBox>(d, "cmbXTimeUnit")->setCurrentIndex(1);   // hours: every base field editable
            // Filled last, because choosing a unit may rewrite the base fields.
            child<QLineEdit>(d, c.field)->setText(c.text);
            if (!c.message.isEmpty())
                gAnswerNextPlainBox(QMessageBox::Ok, &shown);
            click(d, "cmdOK");
            if (!d->isVisible())
                return;
            // The name of the focused field is kept as text, since the dialog is gone by the time
            // it is compared.
            if (QWidget *f = d->focusWidget())
                focused = f->objectName();
        }, false);
        EXPECT_EQ(shown, c.message) << c.field << " " << c.text;
        if (!c.message.isEmpty()) {
            EXPECT_EQ(focused, c.field) << c.text;
            EXPECT_EQ(result, 0);
        } else {
            EXPECT_EQ(result, 2) << c.field << " " << c.text;
        }
        // A case that passes leaves its graph in the register, so the next one starts from an
        // empty one.
        gCustomGraphs.Clear();
    }
}

TEST_F(GraphItemDialogTest, TwoColumnsNeedAnIndexWithinTheGraphs)
{
    QString shown;
    const qint32 result = run("DIR0001", "", [&](QWidget *d) {
        addRows(d, {0});
        child<QCheckBox>(d, "chkIs2Col")->click();
        EXPECT_TRUE(child<QLineEdit>(d, "txtIndexFor2Col")->isEnabled());
        gAnswerNextPlainBox(QMessageBox::Ok, &shown);
        click(d, "cmdGraphHeight");   // stops before the heights dialog
        // The index may run from 2 to the number of graphs. With a single graph that range is
        // empty, so even the default 2 is refused and the message reads 2～1.
        EXPECT_EQ(shown, "入力された数値が入力範囲を超えています。\n2～1の範囲で入力してください。");
        // Emptied so that the check after the dialog proves that OK raised a box of its own.
        shown.clear();
        gAnswerNextPlainBox(QMessageBox::Ok, &shown);
        click(d, "cmdOK");
        EXPECT_TRUE(d->isVisible());
        child<QCheckBox>(d, "chkIs2Col")->click();   // off: saved
    });
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_EQ(result, 2);
}

TEST_F(GraphItemDialogTest, TimeAxisUnitsResetAndEnableTheBaseFields)
{
    struct Case
    {
        const char *unit;
        const char *enabled;   // year, month, day, hour with option 2
        const char *reset;     // the fields after choosing the unit
    };
    // A coarser unit resets the finer parts: days set the hour to 00, months also the day to 01,
    // years also the month to 01. Minutes and hours leave the fields as they are.
    const Case cases[] = {
        {"分単位で", "1000", "2020/05/06 10"},
        {"時間単位で", "1111", "2020/05/06 10"},
        {"日単位で", "1110", "2020/05/06 00"},
        {"月単位で", "1100", "2020/05/01 00"},
        {"年単位で", "1000", "2020/01/01 00"},
    };
    saveGraph({ph});
    run("DIR0001", "g0001", [&](QWidget *d) {
        EXPECT_EQ(d->windowTitle(), "カスタムグラフのプロパティ");
        const QStringList fields{"txtBaseYear", "txtBaseMonth", "txtBaseDay", "txtBaseHour"};
        const auto texts = [&] {
            return child<QLineEdit>(d, fields[0])->text() + "/" + child<QLineEdit>(d, fields[1])->text() + "/" +
                   child<QLineEdit>(d, fields[2])->text() + " " + child<QLineEdit>(d, fields[3])->text();
        };
        EXPECT_EQ(texts(), "2020/05/06 10");   // 10:30 shows hour 10
        EXPECT_EQ(child<QComboBox>(d, "cmbXTimeScale")->currentText(), "24時間");
        auto *unit = child<QComboBox>(d, "cmbXTimeUnit");
        for (const Case &c : cases) {
            // Restores the parts that the previous unit may have reset; the year is not touched by
            // any case.
            child<QLineEdit>(d, fields[1])->setText("05");
            child<QLineEdit>(d, fields[2])->setText("06");
            child<QLineEdit>(d, fields[3])->setText("10");
            // The page opens in hours and the cases start with minutes, so each step really
            // changes the unit; a combo box does not report choosing the entry it already has.
            unit->setCurrentIndex(unit->findText(c.unit));
            EXPECT_EQ(texts(), c.reset) << c.unit;
            QString enabled;
            for (const QString &f : fields)
                enabled += child<QLineEdit>(d, f)->isEnabled() ? '1' : '0';
            EXPECT_EQ(enabled, c.enabled) << c.unit;
            EXPECT_TRUE(child<QComboBox>(d, "cmbBaseMode")->isEnabled());
        }
        // Option 0 has no base time, so the year field, its label and the choice of the base mode
        // are locked together.
        child<QRadioButton>(d, "optXTimeOption_0")->click();
        EXPECT_FALSE(child<QLineEdit>(d, "txtBaseYear")->isEnabled());
        EXPECT_FALSE(child<QLabel>(d, "lblBaseYear")->isEnabled());
        EXPECT_FALSE(child<QComboBox>(d, "cmbBaseMode")->isEnabled());
    }, false);
}

TEST_F(GraphItemDialogTest, BaseTimeIsSavedAtItsFullHourWithTheDayCarried)
{
    struct Case
    {
        int option;
        const char *year, *month, *day, *hour;
        QDateTime expected;
    };
    const QDateTime stored(QDate(2020, 5, 6), QTime(10, 30));
    // Days past the end of the month run on into the next: February 2009 has 28 days, so the 30th
    // becomes 2 March, and 31 April becomes 1 May. The third case re-enters the stored date, and
    // its 10:30 is saved as 10:00.
    const Case cases[] = {
        {2, "2009", "2", "30", "7", QDateTime(QDate(2009, 3, 2), QTime(7, 0))},
        {2, "2020", "4", "31", "0", QDateTime(QDate(2020, 5, 1), QTime(0, 0))},
        {2, "2020", "05", "06", "10", QDateTime(QDate(2020, 5, 6), QTime(10, 0))},
        // Option 1 leaves the fields unchecked; ones that form no date keep
        // the page's base time (the page stores it only with option 2).
        {1, "", "5", "6", "10", stored},
    };
    for (const Case &c : cases) {
        // saveGraph adds g0001 anew in each round and would get a null pointer if the ID were
        // still registered.
        gCustomGraphs.Clear();
        saveGraph({ph});
        ASSERT_EQ(run("DIR0001", "g0001", [&](QWidget *d) {
            child<QRadioButton>(d, QString("optXTimeOption_%1").arg(c.option))->click();
            child<QLineEdit>(d, "txtBaseYear")->setText(c.year);
            child<QLineEdit>(d, "txtBaseMonth")->setText(c.month);
            child<QLineEdit>(d, "txtBaseDay")->setText(c.day);
            child<QLineEdit>(d, "txtBaseHour")->setText(c.hour);
            auto *f = static_cast<frmGraphItem *>(d);
            if (c.option == 2) {
                EXPECT_EQ(f->BaseTime(), c.expected);
            }
        }), 1) << c.year << c.month << c.day;
        clsGraphFrame page;
        if (c.option == 2) {
            loadBack("g0001", page);
            EXPECT_EQ(page.XBaseTime(), c.expected) << c.month << "/" << c.day;
        }
    }
}

TEST_F(GraphItemDialogTest, SpanTheUnitDoesNotOfferShowsAndSavesTheFirst)
{
    saveGraph({ph}, "");
    QString page = dir.readCp932("graphitem_g0001.ini");
    // Changes the saved 24 hours into 5, a span the hour unit does not offer. The dialog falls
    // back to its first entry, 4時間, and OK writes that 4 to the file.
    page.replace("XTimeScale=24", "XTimeScale=5");
    dir.writeCp932("graphitem_g0001.ini", page);
    clsIniFile::ClearCache();
    EXPECT_EQ(run("DIR0001", "g0001", [](QWidget *d) {
        EXPECT_EQ(child<QComboBox>(d, "cmbXTimeScale")->currentText(), "4時間");
    }), 1);
    EXPECT_EQ(ini("graphitem_g0001.ini", "GraphFrame", "XTimeScale"), "4");
}

TEST_F(GraphItemDialogTest, EditResultTellsWhetherTheGraphListChanged)
{
    struct Case
    {
        const char *name;
        std::function<void(QWidget *)> act;
        qint32 result;
        QStringList titles;
    };
    // Moves that go nowhere and edits of a graph's own title give 1; a real move or a deletion
    // gives 2. Confirming the picker also gives 2, even with nothing picked and the titles
    // unchanged.
    const Case cases[] = {
        {"name only", [](QWidget *d) { child<QLineEdit>(d, "txtName")->setText("改名"); }, 1, {"T1", "T2", "T3"}},
        {"up on the first row",
         [](QWidget *d) {
             selectRow(d, 0);
             click(d, "cmdUp");
         },
         1, {"T1", "T2", "T3"}},
        {"down on the last row",
         [](QWidget *d) {
             selectRow(d, 2);
             click(d, "cmdDown");
         },
         1, {"T1", "T2", "T3"}},
        {"down on the first row",
         [](QWidget *d) {
             selectRow(d, 0);
             click(d, "cmdDown");
             EXPECT_EQ(child<QTreeWidget>(d, "cLView")->selectedItems().value(0),
                       child<QTreeWidget>(d, "cLView")->topLevelItem(1));   // the moved row stays selected
         },
         2, {"T2", "T1", "T3"}},
        {"delete",
         [](QWidget *d) {
             selectRow(d, 1);
             click(d, "cmdDel");
         },
         2, {"T1", "T3"}},
        {"graph properties",
         [](QWidget *d) {
             selectRow(d, 2);
             // Answers the property dialog, whose OK sets the title "edited"; it must be queued
             // before the click that opens it.
             gOnNextModal("fakeGraphDialog", [](QWidget *g) { click(g, "cmdOK"); });
             click(d, "cmdProperty");
             EXPECT_TRUE(rows(d)[2].contains("|edited|"));
         },
         1, {"T1", "T2", "edited"}},
        {"add with nothing picked", [](QWidget *d) { addRows(d, {}); }, 2, {"T1", "T2", "T3"}},
    };
    for (const Case &c : cases) {
        gCustomGraphs.Clear();
        saveGraph({ph, ks, ph});
        EXPECT_EQ(run("DIR0001", "g0001", c.act), c.result) << c.name;
        clsGraphFrame page;
        // Titles are read from the saved page, so the new order must have reached the file and not
        // just the list on screen.
        loadBack("g0001", page);
        QStringList titles;
        for (const clsGraphChild *g : page.GraphChilds())
            titles << g->Title();
        EXPECT_EQ(titles, c.titles) << c.name;
    }
}

TEST_F(GraphItemDialogTest, SixGraphsAtMost)
{
    saveGraph({ph, ks, ph, ks});
    QStringList boxes;
    const qint32 result = run("DIR0001", "g0001", [&](QWidget *d) {
        QString text;
        // The box appears while addRows is still running, so its answer has to be queued
        // beforehand.
        gAnswerNextPlainBox(QMessageBox::Ok, &text);
        addRows(d, {0, 1, 2});   // two fit, the third is dropped
        boxes << text;
        // Four saved graphs and two of the three picked make six.
        EXPECT_EQ(child<QTreeWidget>(d, "cLView")->topLevelItemCount(), 6);
        bool opened = false;
        // Works as a detector: `opened` must stay false, because a full list shows the message
        // instead of the picker.
        gOnNextModal("frmGraphSelect", [&opened](QWidget *p) {
            opened = true;
            click(p, "cmdCancel");
        });
        gAnswerNextPlainBox(QMessageBox::Ok, &text);
        click(d, "cmdAdd");
        boxes << text;
        // Lets pending events run, so that a picker opening late would still be noticed.
        gProcessEvents(100);
        EXPECT_FALSE(opened);
        gCancelModalDrivers();   // the picker's driver, unused
    });
    EXPECT_EQ(result, 2);
    const QString head = "子グラフの最大数は「6」個までです。\n";
    EXPECT_EQ(boxes, (QStringList{head + "最大登録数に達したので、追加を中断します。",
                                  head + "これ以上子グラフを登録することはできません。"}));
}

TEST_F(GraphItemDialogTest, HeightsAreScaledPerColumnOnlyWhenTheyExceedAHundred)
{
    struct Case
    {
        const char *name;
        QList<double> heights;
        int index2Col;   // 0: one column
        QList<double> expected;
    };
    // Each column is scaled on its own, and only when its sum is above 100. Three times 100 gives
    // 33.3 each; 30, 30 and 40 make exactly 100 and stay. Index 3 splits four graphs into two
    // pairs of 200, hence 50 each. In the last case the sum is 200, so the shares are halved and
    // kept to one decimal: 5.1, 44.9 and 50.
    const Case cases[] = {
        {"three at 100", {100, 100, 100}, 0, {33.3, 33.3, 33.3}},
        {"sum of 100 stays", {30, 30, 40}, 0, {30, 30, 40}},
        {"two columns", {100, 100, 100, 100}, 3, {50, 50, 50, 50}},
        {"halves to even", {10.25, 89.75, 100}, 0, {5.1, 44.9, 50}},
    };
    for (const Case &c : cases) {
        gCustomGraphs.Clear();
        saveGraph({ph, ks, ph, ks});
        ASSERT_EQ(run("DIR0001", "g0001", [&](QWidget *d) {
            // Cases with three heights delete the fourth saved graph first. That changes the list,
            // so they expect result 2, while cases with four expect 1.
            if (c.heights.size() < 4) {
                selectRow(d, 3);
                click(d, "cmdDel");
            }
            if (c.index2Col > 0) {
                // Ticking the box comes first, as it enables the index field.
                child<QCheckBox>(d, "chkIs2Col")->click();
                child<QLineEdit>(d, "txtIndexFor2Col")->setText(QString::number(c.index2Col));
            }
            gOnNextModal("frmGraphHeight", [&](QWidget *h) {
                for (int i = 0; i < c.heights.size(); ++i)
                    child<QLineEdit>(h, QString("txtPercent_%1").arg(i))->setText(gDoubleToText(c.heights[i]));
                // Box names count from 0, so this is the first row after the last graph; it must
                // be hidden.
                EXPECT_FALSE(child<QLineEdit>(h, QString("txtPercent_%1").arg(c.heights.size()))->isVisible());
                click(h, "cmdOK");
            });
            click(d, "cmdGraphHeight");
        }), c.heights.size() < 4 ? 2 : 1) << c.name;
        clsGraphFrame page;
        // Scaling happens when the custom graph is saved, so the heights are taken from the file
        // and not from the heights dialog.
        loadBack("g0001", page);
        QList<double> got;
        for (const clsGraphChild *g : page.GraphChilds())
            got << g->HeightPercent();
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST_F(GraphItemDialogTest, GraphOfAMissingSensorIsListedEmptyAndCanBeDeleted)
{
    saveGraph({ph, ks});
    QString page = dir.readCp932("graphitem_g0001.ini");
    // KS0999 is not in the register. The graph is still loaded and keeps its row, with a number
    // but empty sensor columns, so that the user can remove it.
    page.replace("SensorID=KS0001", "SensorID=KS0999");
    dir.writeCp932("graphitem_g0001.ini", page);
    clsIniFile::ClearCache();
    EXPECT_EQ(run("DIR0001", "g0001", [](QWidget *d) {
        const QStringList r = rows(d);
        ASSERT_EQ(r.size(), 2);
        EXPECT_TRUE(r[1].startsWith("02|||||")) << r[1].toStdString();
        selectRow(d, 1);
        click(d, "cmdProperty");   // nothing to open
        click(d, "cmdDel");
    }), 2);
    clsGraphFrame back;
    loadBack("g0001", back);
    // After the deletion only the gauge's graph is left on the saved page.
    EXPECT_EQ(back.GraphChilds().Count(), 1);
}

TEST_F(GraphItemDialogTest, FailedSaveWarnsAndKeepsTheDialogOpen)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("graphitem_list.ini"));   // the list cannot be written
    QString warning, onCancel;
    const qint32 result = run("DIR0001", "", [&](QWidget *d) {
        child<QLineEdit>(d, "txtName")->setText("保存失敗");
        // Answers the warning raised by OK; the second answer further down is for Cancel, which
        // run() presses after this function returns.
        gAnswerNextPlainBox(QMessageBox::Ok, &warning);
        click(d, "cmdOK");
        EXPECT_TRUE(d->isVisible());
        // Cancel writes the list without the new graph: that fails too.
        gAnswerNextPlainBox(QMessageBox::Ok, &onCancel);
    }, false);
    // Both messages name the list as the file that could not be written.
    const QString told = "一部の設定を保存できませんでした。\n「" + dir.file("graphitem_list.ini") + "」\n詳細ログを確認してください。";
    EXPECT_EQ(warning, told);
    EXPECT_EQ(onCancel, told);
    EXPECT_EQ(result, 0);
    // The new graph leaves the register on Cancel even though writing the list failed.
    EXPECT_EQ(gCustomGraphs.Count(), 0);
    EXPECT_TRUE(gLogNormal.Line(gLogNormal.Count()).contains("カスタムグラフ『保存失敗』を保存できませんでした。"));
    // Log lines are counted from 1. None of them may report the graph as added, since the save did
    // not succeed.
    for (int i = 1; i <= gLogNormal.Count(); ++i)
        EXPECT_FALSE(gLogNormal.Line(i).contains("追加されました"));
}
