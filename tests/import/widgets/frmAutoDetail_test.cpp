/*
 * Drives the detail dialog of the automatic import against small program folders built on disk.
 * The fixture stores a sensor with three links, then open() puts the sensor ID and folders into
 * the shared dialog arguments and constructs the dialog, which the tests work through its named
 * child widgets. Message boxes and nested dialogs are modal, so the code that answers them must be
 * registered before the click that raises them. The tests compare the dialog's own list and grids
 * with the sensor and its INI file, to tell a preview or an edited point from a stored one.
 */
#include "import/widgets/frmAutoDetail.h"
#include "import/widgets/frmAutoDetail_Edit.h"

#include "AutoImportTest.h"
#include "ModalDriver.h"
#include "core/clsDlgArgs.h"
#include "core/modDateText.h"
#include "import/widgets/modImportDialogs.h"
#include "model/widgets/clsDataGrid.h"
#include "model/widgets/clsSensorDialog.h"
#include "model/widgets/modFrmShowSensor.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>

namespace {

// The calibration dialog of the tilt meter as the launcher opens it: it
// keeps the grid it was given and is answered OK.
class CalibrationDialog : public clsSensorDialog
{
public:
    using clsSensorDialog::clsSensorDialog;
    // The two empty overrides are the other ways of opening such a dialog; here the launcher comes
    // in through InitDialogForParam.
    void InitDialog(clsSensor *, const QString &, const QString &) override {}
    void InitDialogForParam(clsSensor *s, clsDataGrid *grid) override
    {
        // Kept in static members because the dialog is created inside the launcher, out of the
        // test's reach, and is read after it has closed. A missing grid gives -1, which differs
        // from a grid with 0 rows.
        sensor = s;
        rawRows = grid ? grid->DataRows() : -1;
        setObjectName("frmCalibration");
    }
    void InitDialogForGraph(clsSensor *, clsGraphChild *) override {}
    static inline clsSensor *sensor = nullptr;
    static inline qint32 rawRows = -1;
};

// A tilt meter with three links: 000001 (Corvane, 25 rows from 09:00),
// 000002 (Pemrose, 3 rows from 09:30, on the minutes of the first) and
// 000003 with block letter "b", known nowhere.
class AutoDetailTest : public AutoImportTest
{
protected:
    // The base fixture comes first, as the program folders and t0 are used here. 25 rows at
    // 10-minute steps run from 09:00 to 13:00, so an import point at 12:20 leaves four rows to
    // fetch. Saving at the end gives the tests a sensor.ini to compare with; Item() counts from 1.
    void SetUp() override
    {
        AutoImportTest::SetUp();
        corvane.addBlock(QStringLiteral("BL0001"));
        corvane.addTerminal(QStringLiteral("BL0001"), 1, QString(), QStringLiteral("000001"), rowsFrom(t0, 25));
        pmr.addLogger(QStringLiteral("000002"), QString(), rowsFrom(t0.addSecs(30 * 60), 3));
        pmr.writePemroseList();
        k1 = addSensor(QStringLiteral("K1"), {QStringLiteral("000001"), QStringLiteral("000002"), QStringLiteral("000003")});
        k1->LinkTms()->Item(3)->setLinkIsAB(QStringLiteral("b"));
        k1->LinkTms()->Item(1)->setLastImportDateTime(gDateAdd("n", 200, t0));   // 09:00 + 200 min
        ASSERT_TRUE(k1->SaveSensorParameter());
    }
    // Pending answers go first, since they may refer to the test's widgets and strings. The dialog
    // is destroyed before the base fixture takes down the data it shows, and the global arguments
    // and dialog registration are reset so that nothing reaches the next test.
    void TearDown() override
    {
        gCancelModalDrivers();
        gRegisterSensorDialog(2, {});
        dialog.reset();
        gDlgArgs = clsDlgArgs();
        AutoImportTest::TearDown();
    }
    // The arguments must be filled before the constructor runs. Arg2 and Arg5 carry the two
    // folders in use; the empty Arg3 and Arg4 stand for programs not passed. The dialog is
    // constructed but not shown, so a test about geometry has to show it itself.
    void open(const QString &corvaneDir, const QString &pmrDir)
    {
        gDlgArgs.Arg1 = k1->SensorID();
        gDlgArgs.Arg2 = corvaneDir;
        gDlgArgs.Arg3 = QString();
        gDlgArgs.Arg4 = QString();
        gDlgArgs.Arg5 = pmrDir;
        dialog = std::make_unique<frmAutoDetail>();
        list = dialog->findChild<QTreeWidget *>("cLViewTm");
    }
    QPushButton *button(const char *name) const { return dialog->findChild<QPushButton *>(name); }
    // Runs the preview and answers every information box, keeping its text.
    QStringList preview()
    {
        // Three answers are prepared, one for each link that could be missing. A box that does not
        // appear leaves its text empty and is left out, so the result holds the boxes that came
        // up, in their order.
        QStringList boxes;
        for (int i = 0; i < 3; ++i) {
            auto *text = new QString;
            gAnswerNextPlainBox(QMessageBox::Ok, text, 2000);
            texts.emplace_back(text);
        }
        // The click returns after the preview has ended and its boxes have been answered, so the
        // texts are complete here.
        button("cmdPreview")->click();
        for (auto &t : texts)
            if (!t->isEmpty())
                boxes << *t;
        // Unused answers still hold raw pointers to the strings, so they are cancelled before the
        // strings are freed.
        gCancelModalDrivers();
        texts.clear();
        return boxes;
    }
    QAbstractItemModel *grid(const char *name) const { return dialog->findChild<QTableView *>(name)->model(); }

    clsSensor *k1 = nullptr;
    std::unique_ptr<frmAutoDetail> dialog;
    QTreeWidget *list = nullptr;
    // The strings are held by pointer so that their addresses stay valid when the vector grows;
    // the waiting answers write to those addresses.
    std::vector<std::unique_ptr<QString>> texts;
};

} // namespace

TEST_F(AutoDetailTest, ListsEveryLinkWithItsImportPoint)
{
    open(corvane.dir(), pmr.dir());
    EXPECT_EQ(dialog->windowTitle(), "自動取込の詳細");
    EXPECT_EQ(dialog->findChild<QLabel *>("lblSensorName")->text(), k1->NameWithType());
    ASSERT_EQ(dialog->TmCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "  1台目");
    EXPECT_EQ(dialog->SerialNum(2), "000002");
    // The link was stored with a small "b"; the dialog gives the block letter as a capital.
    // SerialNum and IsAB count links from 1, the list's rows from 0.
    EXPECT_EQ(dialog->IsAB(3), "B");
    EXPECT_EQ(list->topLevelItem(0)->text(3), "2024/06/01 12:20");
    EXPECT_EQ(list->topLevelItem(1)->text(3), "");   // never imported
    EXPECT_TRUE(gIsZeroDate(dialog->LastImportDateTime(2)));
    EXPECT_TRUE(list->topLevelItem(0)->isSelected());
}

TEST_F(AutoDetailTest, TheLauncherOpensItOverTheOwnerWithTheFoldersAndGivesItsCancel)
{
    QWidget owner;
    QWidget *parent = nullptr;
    QStringList args;
    // Parent and arguments are copied while the dialog is open. Rejecting it then makes the
    // launcher return true, which means cancelled.
    gOnNextModal("frmAutoDetail", [&](QWidget *w) {
        parent = w->parentWidget();
        args = {gDlgArgs.Arg1, gDlgArgs.Arg2, gDlgArgs.Arg3, gDlgArgs.Arg4, gDlgArgs.Arg5};
        static_cast<QDialog *>(w)->reject();
    });
    EXPECT_TRUE(gShowAutoDetail(&owner, k1->SensorID(), "/c/a/", "", "/c/b/", "/c/d/"));
    EXPECT_EQ(parent, &owner);
    EXPECT_EQ(args, (QStringList{k1->SensorID(), "/c/a/", "", "/c/b/", "/c/d/"}));
}

TEST_F(AutoDetailTest, PreviewMergesTheNewRowsOfAllLinksAndStoresNothing)
{
    open(corvane.dir(), pmr.dir());
    // The raw bytes are kept, so that even a rewrite of the INI file with a changed layout would
    // be noticed.
    const QByteArray iniBefore = data.read(k1->SensorID() + "/sensor.ini");
    const QStringList boxes = preview();
    // The third logger is listed nowhere.
    EXPECT_EQ(boxes, QStringList({"製造番号「000003」の情報が\n通信ソフトのデータフォルダ内に見つかりませんでした。"}));
    // 000001 after 12:20: 12:30..13:00 (4 rows); 000002: 09:30..09:50 (3).
    const QAbstractItemModel *nama = grid("fgNama");
    // 4 rows of 000001 and 3 of 000002 make 7. They are merged by time, so the first row is 09:30
    // from the second logger, not 12:30 from the first.
    ASSERT_EQ(nama->rowCount(), 7);
    EXPECT_EQ(nama->headerData(0, Qt::Vertical).toString(), "2024/06/01 09:30");
    EXPECT_EQ(nama->index(0, 0).data().toString(), "100");
    EXPECT_EQ(grid("fgJitu")->rowCount(), 7);
    EXPECT_FALSE(dialog->findChild<QWidget *>("picProgMsg")->isVisible());
    // Nothing of the sensor moved.
    EXPECT_EQ(k1->LinkTms()->Item(1)->LastImportDateTime(), gDateAdd("n", 200, t0));
    EXPECT_FALSE(QFileInfo::exists(k1->FileNameData()));
    EXPECT_EQ(data.read(k1->SensorID() + "/sensor.ini"), iniBefore);
}

TEST_F(AutoDetailTest, APreviewKeepsTheDialogAndTheGridsBelowTheirCaptions)
{
    open(corvane.dir(), pmr.dir());
    dialog->show();
    // Lets the layout settle before sizes and places are recorded; otherwise a late layout pass
    // would look like a change made by the preview.
    gProcessEvents(30);
    const QSize size = dialog->size();
    struct Grid
    {
        const char *name, *caption;
        QTableView *view;
        QLabel *label;
        QRect place;
    };
    Grid grids[] = {{"fgNama", "プレビュー（生データ）", nullptr, nullptr, QRect()},
                    {"fgJitu", "プレビュー（実データ）", nullptr, nullptr, QRect()}};
    // The captions are found by their text, and the assertion stops the test before a missing view
    // or label is used.
    for (Grid &g : grids) {
        g.view = dialog->findChild<QTableView *>(g.name);
        for (QLabel *l : dialog->findChildren<QLabel *>())
            if (l->text() == QString::fromUtf8(g.caption))
                g.label = l;
        ASSERT_TRUE(g.view && g.label) << g.name;
        g.place = g.view->geometry();
    }
    // The panel stands in front of the grids while the preview runs.
    QRect panelPlace;
    auto *panel = dialog->findChild<QWidget *>("picProgMsg");
    QTimer poll;
    // With interval 0 the timer fires whenever the preview lets events run, which is the time the
    // panel can be seen. The first place found is kept.
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (panel->isVisible() && panelPlace.isNull()) {
            panelPlace = panel->geometry();
            EXPECT_EQ(dialog->size(), size);
        }
    });
    poll.start();
    ASSERT_EQ(preview().size(), 1);
    poll.stop();
    gProcessEvents(30);
    // QRect::contains is false for a null rectangle, so this also fails if the panel was not seen
    // at all.
    EXPECT_TRUE(dialog->rect().contains(panelPlace));
    EXPECT_EQ(dialog->size(), size);
    for (const Grid &g : grids) {
        SCOPED_TRACE(g.name);
        EXPECT_TRUE(g.view->isVisible());
        EXPECT_EQ(g.view->geometry(), g.place);
        EXPECT_GT(g.view->geometry().top(), g.label->geometry().bottom());
    }
}

TEST_F(AutoDetailTest, AProgramNotPassedIsNotSearched)
{
    open(corvane.dir(), QString());
    const QStringList boxes = preview();
    // An empty folder skips that program, so 000002 is reported along with 000003, and the four
    // rows of 000001 remain.
    EXPECT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes.first().startsWith("製造番号「000002」の情報が"));
    EXPECT_EQ(grid("fgNama")->rowCount(), 4);
}

TEST_F(AutoDetailTest, EditedPointsAreStoredOnlyByOk)
{
    open(corvane.dir(), pmr.dir());
    // Letters typed into the editor do nothing; emptied, it means "none".
    list->setCurrentItem(list->topLevelItem(0));
    gOnNextModal("frmAutoDetail_Edit", [](QWidget *w) {
        auto *txt = w->findChild<QLineEdit *>("txtDateTime");
        gKeyClicks(txt, "ab");
        EXPECT_EQ(txt->text(), "2024/06/01 12:20");
        txt->clear();
        w->findChild<QPushButton *>("cmdOK")->click();
    });
    button("cmdEditLastImport")->click();
    EXPECT_EQ(list->topLevelItem(0)->text(3), "");
    // The list already shows the emptied point, while the sensor keeps 12:20 until the main
    // dialog's OK.
    EXPECT_EQ(k1->LinkTms()->Item(1)->LastImportDateTime(), gDateAdd("n", 200, t0));

    // A text that is no date-time is refused with the warning; the editor stays.
    list->setCurrentItem(list->topLevelItem(1));
    QString warning;
    gOnNextModal("frmAutoDetail_Edit", [&](QWidget *w) {
        auto *txt = w->findChild<QLineEdit *>("txtDateTime");
        txt->setText("2024/13/45 99:99");
        // Registered inside the editor's handler, just before its OK, so that it meets the warning
        // and not some earlier box.
        gAnswerNextPlainBox(QMessageBox::Ok, &warning);
        w->findChild<QPushButton *>("cmdOK")->click();
        EXPECT_TRUE(w->isVisible());
        txt->setText("2024/06/01 09:40");
        w->findChild<QPushButton *>("cmdOK")->click();
    });
    button("cmdEditLastImport")->click();
    EXPECT_EQ(warning, "日付・時刻の形式でない文字が入力されている項目があります。\n内容を確認してください。");
    EXPECT_EQ(list->topLevelItem(1)->text(3), "2024/06/01 09:40");

    QString notFound;
    gAnswerNextPlainBox(QMessageBox::Ok, &notFound);
    button("cmdOK")->click();
    EXPECT_TRUE(notFound.startsWith("製造番号「000003」の情報が"));
    EXPECT_FALSE(dialog->IsCancel());
    // The emptied text arrives in the sensor as the zero date, and 09:40 as t0 plus 40 minutes.
    EXPECT_TRUE(gIsZeroDate(k1->LinkTms()->Item(1)->LastImportDateTime()));
    EXPECT_EQ(k1->LinkTms()->Item(2)->LastImportDateTime(), gDateAdd("n", 40, t0));
    // Stored: a register loading the sensor again reads the new points.
    clsIniFile::ClearCache();
    const QString ini = data.readCp932(k1->SensorID() + "/sensor.ini");
    EXPECT_TRUE(ini.contains("2024/06/01 09:40")) << ini.toStdString();
}

TEST_F(AutoDetailTest, AMissingProgramFolderStopsOkWithTheDialogOpen)
{
    open(root.file("nowhere/"), pmr.dir());
    QString text;
    gAnswerNextPlainBox(QMessageBox::Ok, &text);
    button("cmdOK")->click();
    EXPECT_EQ(text, "通信ソフトのデータフォルダ「" + root.file("nowhere/") + "」が見つかりません。");
    // OK did not go through, so the dialog still counts as cancelled.
    EXPECT_TRUE(dialog->IsCancel());
}

TEST_F(AutoDetailTest, CalibrationGetsTheRawPreviewAndThePreviewRunsAgain)
{
    gRegisterSensorDialog(2, [](QWidget *owner) { return new CalibrationDialog(owner); });
    open(corvane.dir(), pmr.dir());
    preview();
    ASSERT_EQ(grid("fgJitu")->rowCount(), 7);
    // Two modal windows follow from one click: the calibration dialog, then the box of the
    // repeated preview. Both answers must be waiting beforehand.
    gOnNextModal("frmCalibration", [](QWidget *w) { static_cast<clsModalDialog *>(w)->cmdOK_Click(); });
    QString again;
    gAnswerNextPlainBox(QMessageBox::Ok, &again);   // the preview's box about 000003
    button("cmdEditLinkInfo")->click();
    EXPECT_EQ(CalibrationDialog::sensor, k1);
    // 7 is the row count of the merged raw preview, which shows that the filled grid was passed
    // on.
    EXPECT_EQ(CalibrationDialog::rawRows, 7);
    EXPECT_TRUE(again.startsWith("製造番号「000003」")) << again.toStdString();
}
