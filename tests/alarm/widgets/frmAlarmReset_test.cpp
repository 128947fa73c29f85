/*
 * Drives the reset dialog through gShowAlarmReset and checks what it shows, what it answers and
 * which help page it asks for. Each test queues a handler with gOnNextModal and then makes the
 * call; the handler works the dialog's widgets while the call is still running and ends it with a
 * button or a close. The checks after the call read the return value, false for OK and true for a
 * cancel, and the two reference arguments.
 */
#include "alarm/clsAlarm.h"
#include "alarm/modAlarm.h"
#include "alarm/widgets/frmAlarmReset.h"
#include "alarm/widgets/modAlarmDialogs.h"
#include "core/modMain.h"
#include "core/modScreenUnits.h"
#include "core/widgets/modFrmShow.h"

#include "AlarmWindowTest.h"
#include "ModalDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class AlarmResetTest : public AlarmWindowTest
{
protected:
    void SetUp() override
    {
        AlarmWindowTest::SetUp();
        gBindAlarmDialogs();
        help.write("help/index.html", "<p>x</p>");
        for (const char *id : {"1121100", "1121001", "1121002", "1121003"})
            help.write(QStringLiteral("help/%1.html").arg(QString::fromLatin1(id)), "<p>x</p>");
        gSetHelpDir(help.file("help"));
        // Logs the page's base name instead of opening a viewer, so help/1121001.html is recorded
        // as 1121001.
        gSetHelpOpener([this](const QUrl &u) { opened << QFileInfo(u.toLocalFile()).baseName(); });
    }
    void TearDown() override
    {
        gSetAlarmOptionFactory({});
        gSetAlarmValueFactory({});
        gSetAlarmResetFactory({});
        // The opener captures this, so it is dropped before the fixture goes away.
        gSetHelpOpener({});
        gSetHelpDir(QString());
        AlarmWindowTest::TearDown();
    }

    TestDataDir help;
    QStringList opened;
};

} // namespace

TEST_F(AlarmResetTest, EachModeHasItsLayoutAnswersAndHelp)
{
    struct Case
    {
        const char *mode;
        qint32 alarmMode;
        const char *caption;
        const char *curFrame;    // nullptr: fraCur hidden
        const char *curText;
        const char *newFrame;    // nullptr: fraNew hidden
        int height;              // twips; 0: the full layout's
        const char *help;
    } cases[] = {
        {"BAD_STATUS", 2, "全異常値状態のリセット", "全異常値状態のリセット", "全ての異常値状態をリセットします。よろしいですか？",
         nullptr, 2295, "1121100"},
        {"LEVEL", 0, "全警報状態のリセット", "全警報状態のリセット", "全ての警報状態をリセットします。よろしいですか？", nullptr,
         2295, "1121001"},
        {"LEVEL", 1, "全個別警戒レベルの引き下げ", nullptr, nullptr, "全ての個別警戒レベルを次のレベルに引き下げます", 2295,
         "1121002"},
        {"LEVEL", 2, "全体警戒レベルの引き下げ", "現在の全体警戒レベル", "L3", "変更後の全体警戒レベルを選択", 0, "1121003"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.alarmMode));
        // Four levels named L1 to L4 with the overall level at 3, which is why the last case
        // expects L3 as its current text.
        setUpLevels(c.alarmMode, 4);
        gAlarm.AlarmStatus().setZentaiLevel(3);
        opened.clear();
        gOnNextModal("frmAlarmReset", [&](QWidget *w) {
            EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.caption));
            auto *fraCur = child<QGroupBox>(w, "fraCur");
            auto *fraNew = child<QGroupBox>(w, "fraNew");
            EXPECT_EQ(fraCur->isVisible(), c.curFrame != nullptr);
            if (c.curFrame) {
                EXPECT_EQ(fraCur->title(), QString::fromUtf8(c.curFrame));
                EXPECT_EQ(child<QLabel>(w, "lblCur")->text(), QString::fromUtf8(c.curText));
            }
            EXPECT_EQ(child<QLabel>(w, "lblArrow")->isVisible(), c.alarmMode == 2 && QString(c.mode) == "LEVEL");
            EXPECT_EQ(fraNew->isVisible(), c.newFrame != nullptr);
            if (c.newFrame) {
                EXPECT_EQ(fraNew->title(), QString::fromUtf8(c.newFrame));
            }
            auto *chk = child<QCheckBox>(w, "chkIsSpeedReset");
            EXPECT_TRUE(chk->isChecked());
            if (c.height) {
                // At 96 dpi a pixel is 15 twips, so 2295 becomes 153 pixels and the tick box sits
                // at 12, 84.
                EXPECT_EQ(w->height(), gTwipsToPixels(c.height, 96));
                EXPECT_EQ(chk->pos(), QPoint(gTwipsToPixels(180, 96), gTwipsToPixels(1260, 96)));
            } else {
                EXPECT_GT(w->height(), gTwipsToPixels(2295, 96));
            }
            auto *cmb = child<QComboBox>(w, "cmbNew");
            ASSERT_EQ(cmb->count(), 4);   // every level, also those above the current one
            EXPECT_EQ(cmb->itemText(3), "L4");
            EXPECT_EQ(cmb->currentIndex(), 0);
            // Index 2 stands for level 3. Cases without the new-level frame stay at index 0 and so
            // answer level 1.
            if (c.newFrame)
                cmb->setCurrentIndex(2);
            chk->setChecked(false);
            // Help has to come first because OK ends the dialog.
            child<QPushButton>(w, "cmdHelp")->click();
            child<QPushButton>(w, "cmdOK")->click();
        });
        // Start values that no case answers, so the checks below prove that both arguments were
        // written.
        qint32 level = 99;
        bool speed = true;
        EXPECT_FALSE(gShowAlarmReset(QString::fromLatin1(c.mode), level, speed));
        EXPECT_EQ(level, c.newFrame ? 3 : 1);
        EXPECT_FALSE(speed);
        EXPECT_EQ(opened, QStringList({QString::fromLatin1(c.help)}));
    }
}

TEST_F(AlarmResetTest, CancelAndTheCloseBoxLeaveTheAnswersAlone)
{
    for (bool closeBox : {false, true}) {
        gOnNextModal("frmAlarmReset", [&](QWidget *w) {
            child<QComboBox>(w, "cmbNew")->setCurrentIndex(1);
            if (closeBox)
                w->close();
            else
                child<QPushButton>(w, "cmdCancel")->click();
        });
        // OK would answer level 2 here, with the speed box ticked from the start. That 7 and false
        // survive shows that neither argument was written.
        qint32 level = 7;
        bool speed = false;
        EXPECT_TRUE(gShowAlarmReset("LEVEL", level, speed)) << closeBox;
        EXPECT_EQ(level, 7);
        EXPECT_FALSE(speed);
    }
}
