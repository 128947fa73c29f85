/*
 * Checks how the profile name dialog accepts or refuses a name against a profile list that already
 * holds A. tryName runs one round: it registers a handler, shows the dialog modally, types the
 * name, presses OK and reports the message and whether the dialog closed. A refused name leaves
 * the dialog open, so the handler cancels it to let exec return.
 */
#include "ExportTest.h"

#include "ModalDriver.h"
#include "export/widgets/clsExportProfiles.h"
#include "export/widgets/frmExportProfileName.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

class ProfileNameDialog : public ExportTest
{
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        profiles.SetControl(&combo);
        profiles.LoadList(0);
        profiles.Add("A");
    }
    void TearDown() override
    {
        gCancelModalDrivers();
        ExportTest::TearDown();
    }
    // Shows the dialog, types the name and presses OK; gives the message
    // shown ("" when the name was taken) and whether the dialog closed.
    QString tryName(frmExportProfileName &dlg, const QString &name, bool *closed)
    {
        QString message;
        bool done = false;
        gOnNextModal("frmExportProfileName", [&](QWidget *w) {
            w->findChild<QLineEdit *>("txtName")->setText(name);
            // Queued before the click, which blocks while the message box is open. With an
            // accepted name no box comes and message stays empty.
            gAnswerNextPlainBox(QMessageBox::Ok, &message);
            w->findChild<QPushButton *>("cmdOK")->click();
            // Still visible after OK means refused. Without the cancel, exec below would not
            // return.
            if (w->isVisible()) {
                gProcessEvents();
                w->findChild<QPushButton *>("cmdCancel")->click();
            } else {
                done = true;
            }
        });
        dlg.exec();
        gCancelModalDrivers();
        *closed = done;
        return message;
    }

    // Declared before profiles, which is given its address, so it is destroyed after it.
    QComboBox combo;
    clsExportProfiles profiles;
};

} // namespace

TEST_F(ProfileNameDialog, ControlsAndCaptions)
{
    frmExportProfileName dlg;
    dlg.InitDialog(&profiles, QString());
    EXPECT_EQ(dlg.windowTitle(), "設定名称の新規作成");
    EXPECT_EQ(dlg.findChild<QGroupBox *>("Frame1")->title(), "設定名称");
    EXPECT_EQ(dlg.findChild<QLabel *>("Label1")->text(), "設定名称：");
    EXPECT_EQ(dlg.findChild<QLineEdit *>("txtName")->text(), "");
    EXPECT_EQ(dlg.findChild<QPushButton *>("cmdOK")->text(), "設定(&O)");
    EXPECT_EQ(dlg.findChild<QPushButton *>("cmdCancel")->text(), "キャンセル(&C)");
    // The same dialog is set up again: a given name switches it from creating to renaming.
    dlg.InitDialog(&profiles, "A");
    EXPECT_EQ(dlg.windowTitle(), "設定名称の変更");
    EXPECT_EQ(dlg.findChild<QLineEdit *>("txtName")->text(), "A");
}

TEST_F(ProfileNameDialog, RefusedNamesKeepTheDialogOpenWithTheirMessage)
{
    const QString blank = "ファイル名が入力されていません！";
    const QString same = "設定名リストに、同じ名前が存在しています。";
    const QString chars = "ファイル名に使えない文字が混じっています。\n次の文字はファイル名に使えません。\n\n\\/:,;*?<>|";
    // Spaces alone count as blank, full-width ones included. The last two names are refused as
    // duplicates although the fixture adds just A itself.
    const struct
    {
        QString name, message;
    } cases[] = {
        {"", blank}, {"   ", blank}, {"　　", blank}, {"a/b", chars}, {".", chars}, {"..", chars},
        {"A", same}, {clsExportProfiles::DefaultProfileName(), same}, {"last_profile.txt", same},
    };
    for (const auto &c : cases) {
        frmExportProfileName dlg;
        dlg.InitDialog(&profiles, QString());
        // Starts as true, so the check below holds only if tryName wrote false.
        bool closed = true;
        EXPECT_EQ(tryName(dlg, c.name, &closed), c.message) << c.name.toStdString();
        EXPECT_FALSE(closed) << c.name.toStdString();
        EXPECT_TRUE(dlg.IsCancel());
    }
}

TEST_F(ProfileNameDialog, ANameIsTakenAsTypedAndRenameRefusesTheSameName)
{
    frmExportProfileName dlg;
    dlg.InitDialog(&profiles, QString());
    bool closed = false;
    EXPECT_EQ(tryName(dlg, " x ", &closed), "");
    EXPECT_TRUE(closed);
    EXPECT_FALSE(dlg.IsCancel());
    // The spaces around x are kept, though a name of spaces alone is refused.
    EXPECT_EQ(dlg.Name(), " x ");

    frmExportProfileName rename;
    rename.InitDialog(&profiles, "A");
    EXPECT_EQ(tryName(rename, "A", &closed), "設定名リストに、同じ名前が存在しています。");
    EXPECT_FALSE(closed);
}

TEST_F(ProfileNameDialog, TheCloseBoxCancels)
{
    frmExportProfileName dlg;
    dlg.InitDialog(&profiles, QString());
    gOnNextModal("frmExportProfileName", [](QWidget *w) {
        // A usable name is typed first, so the cancel comes from closing and not from an empty
        // field.
        w->findChild<QLineEdit *>("txtName")->setText("new");
        w->close();
    });
    dlg.exec();
    EXPECT_TRUE(dlg.IsCancel());
    EXPECT_FALSE(dlg.isVisible());
}
