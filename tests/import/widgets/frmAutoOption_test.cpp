/*
 * Exercises the settings dialog of the automatic import, which joins program switches and folders
 * with a tick for each sensor. The fixture fills the global option and three sensors before it
 * creates the dialog, so the widgets start from known values. Tests then change widgets and
 * compare three places: the dialog, the objects in memory and the INI files. What is typed or
 * ticked stays in the dialog until OK, though the detail dialog is already given the typed
 * folders.
 */
#include "import/widgets/frmAutoOption.h"

#include "AutoImportTest.h"
#include "ModalDriver.h"
#include "WidgetLookup.h"
#include "core/clsDlgArgs.h"
#include "core/modNumberText.h"
#include "import/modAutoOption.h"
#include "import/widgets/modImportDialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Two tilt meters with a link ("K1" taking part, "K2" not) and one
// without any ("K3", stored as taking part).
class AutoOptionTest : public AutoImportTest
{
protected:
    // The options must be set before the dialog is constructed, as it takes its first values from
    // them. Halvix gets a folder but is not switched on, which lets the tests tell a remembered
    // folder from one in use.
    void SetUp() override
    {
        AutoImportTest::SetUp();
        gBindImportDialogs();
        k1 = addSensor(QStringLiteral("K1"), {QStringLiteral("000001")});
        k2 = addSensor(QStringLiteral("K2"), {QStringLiteral("000002")}, false);
        k3 = addSensor(QStringLiteral("K3"), {});
        gAutoImportOption.Programs[AutoImportOption::Corvane].Use = true;
        gAutoImportOption.Programs[AutoImportOption::Corvane].Dir = QStringLiteral("/data/corvane/");
        gAutoImportOption.Programs[AutoImportOption::Halvix].Dir = QStringLiteral("/data/halvix/");
        dialog = std::make_unique<frmAutoOption>();
        list = dialog->findChild<QTreeWidget *>("cLView");
    }
    // The dialog goes before the base fixture, whose sensors it lists. The arguments are global
    // and are cleared for the next test.
    void TearDown() override
    {
        gCancelModalDrivers();
        dialog.reset();
        gDlgArgs = clsDlgArgs();
        AutoImportTest::TearDown();
    }
    template <class T>
    T *child(const char *name) const
    {
        // The leading :: is needed: inside the class the member of the same name hides the free
        // function, and the call would look here first.
        return ::child<T>(*dialog, name);
    }
    // Rows follow the order in which SetUp adds the sensors: 0 is K1, 1 is K2 and 2 is K3.
    QTreeWidgetItem *row(int i) const { return list->topLevelItem(i); }

    clsSensor *k1 = nullptr, *k2 = nullptr, *k3 = nullptr;
    std::unique_ptr<frmAutoOption> dialog;
    QTreeWidget *list = nullptr;
};

} // namespace

TEST_F(AutoOptionTest, OpensWithTheSettingsAndGreysSensorsWithoutLinks)
{
    EXPECT_EQ(dialog->windowTitle(), "自動取込設定");
    EXPECT_TRUE(child<QCheckBox>("chkIsCorvaneUse")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("chkIsHalvixUse")->isChecked());
    EXPECT_EQ(child<QLineEdit>("txtHalvixDir")->text(), "/data/halvix/");
    EXPECT_TRUE(child<QLineEdit>("txtCorvaneDir")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>("txtHalvixDir")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("cmdHalvixBrowse")->isEnabled());
    // Ticking a program frees its folder box at once, without OK.
    child<QCheckBox>("chkIsHalvixUse")->click();
    EXPECT_TRUE(child<QLineEdit>("txtHalvixDir")->isEnabled());

    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->headerItem()->text(0), "フォルダ名");
    EXPECT_EQ(row(0)->text(0), "現場");
    EXPECT_EQ(row(0)->text(2), "K1");
    EXPECT_EQ(row(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(row(1)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(row(2)->checkState(0), Qt::Unchecked);   // no link: never taking part
    EXPECT_EQ(row(2)->foreground(1).color(), QColor(128, 128, 128));

    // A tick on the grey row goes at once; one on another row selects it.
    row(2)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(row(2)->checkState(0), Qt::Unchecked);
    row(1)->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(row(1)->isSelected());
}

TEST_F(AutoOptionTest, OkStoresFlagsFoldersOfTickedProgramsAndEverySensor)
{
    // Typed without the closing slash; it is stored as "/new/corvane/", while a folder that
    // already ends in a slash is stored as typed.
    child<QLineEdit>("txtCorvaneDir")->setText("/new/corvane");
    child<QLineEdit>("txtHalvixDir")->setText("/typed/but/off");
    // A click toggles the box; this program starts unticked, so it is now on.
    child<QCheckBox>("chkIsCvn2Use")->click();
    child<QLineEdit>("txtCvn2Dir")->setText("/new/cvn2/");
    row(0)->setCheckState(0, Qt::Unchecked);
    row(1)->setCheckState(0, Qt::Checked);
    child<QPushButton>("cmdOK")->click();

    EXPECT_FALSE(dialog->IsCancel());
    EXPECT_TRUE(gAutoImportOption.Programs[AutoImportOption::Corvane].Use);
    EXPECT_FALSE(gAutoImportOption.Programs[AutoImportOption::Halvix].Use);
    EXPECT_TRUE(gAutoImportOption.Programs[AutoImportOption::Cvn2].Use);
    EXPECT_EQ(gAutoImportOption.Programs[AutoImportOption::Corvane].Dir, "/new/corvane/");
    EXPECT_EQ(gAutoImportOption.Programs[AutoImportOption::Halvix].Dir, "/data/halvix/");   // an unticked program keeps its folder
    EXPECT_EQ(gAutoImportOption.Programs[AutoImportOption::Cvn2].Dir, "/new/cvn2/");
    EXPECT_FALSE(k1->IsAutoImport());
    EXPECT_TRUE(k2->IsAutoImport());
    // K3 was stored as taking part. Having no link it is shown unticked, and OK writes that back.
    EXPECT_FALSE(k3->IsAutoImport());
    // Written: the section and every sensor's settings.
    clsIniFile::ClearCache();
    // The cache has just been emptied, so this reads what reached the disk and not what the dialog
    // left in memory.
    clsIniFile ini(data.file("kelvara.ini"));
    ini.setSection("自動取込設定");
    EXPECT_EQ(gTextToBool(ini.ReadStr("IsCvn2Use", "0")), true);
    for (clsSensor *s : {k1, k2, k3}) {
        clsIniFile sensorIni(s->DataDir() + "sensor.ini");
        sensorIni.setSection("SensorSetting");
        EXPECT_EQ(gTextToBool(sensorIni.ReadStr("IsAutoImport", "?")), s->IsAutoImport()) << s->Name().toStdString();
    }
}

TEST_F(AutoOptionTest, CancelWritesNothing)
{
    // Corvane starts ticked, so this click turns it off; after Cancel the option must still say
    // true.
    child<QCheckBox>("chkIsCorvaneUse")->click();
    row(1)->setCheckState(0, Qt::Checked);
    child<QPushButton>("cmdCancel")->click();
    EXPECT_TRUE(dialog->IsCancel());
    EXPECT_TRUE(gAutoImportOption.Programs[AutoImportOption::Corvane].Use);
    EXPECT_FALSE(k2->IsAutoImport());
    // SetUp changes the options in memory without saving them, so the file can exist here only if
    // the dialog wrote it.
    EXPECT_FALSE(QFileInfo::exists(data.file("kelvara.ini")));
}

TEST_F(AutoOptionTest, DetailOpensOnlyForATickedRowWithTheFoldersAsTyped)
{
    QString text;
    // K2 has a link but no tick, so the button answers with a message instead of opening the
    // detail dialog.
    list->setCurrentItem(row(1));
    gAnswerNextPlainBox(QMessageBox::Ok, &text);
    child<QPushButton>("cmdDetail")->click();
    EXPECT_EQ(text, "自動取込対象として設定せれたセンサのみ詳細を表示できます。");

    child<QLineEdit>("txtCorvaneDir")->setText("/typed/corvane");
    list->setCurrentItem(row(0));
    QString caption, id;
    // The ID is taken while the detail dialog is open; the folders are read from the same global
    // arguments after it has closed.
    gOnNextModal("frmAutoDetail", [&](QWidget *w) {
        caption = w->windowTitle();
        id = gDlgArgs.Arg1;
        static_cast<QDialog *>(w)->reject();
    });
    child<QPushButton>("cmdDetail")->click();
    EXPECT_EQ(caption, "自動取込の詳細");
    EXPECT_EQ(id, k1->SensorID());
    // The folder is passed on as typed, with the slash added, although OK has not been pressed.
    EXPECT_EQ(gDlgArgs.Arg2, "/typed/corvane/");
    // Its folder box holds "/data/halvix/", but an unticked program is passed as empty, which the
    // detail dialog takes as not to be searched.
    EXPECT_EQ(gDlgArgs.Arg3, "");   // Halvix is not ticked
    EXPECT_EQ(gAutoImportOption.Programs[AutoImportOption::Corvane].Dir, "/data/corvane/");   // nothing stored before OK
}
