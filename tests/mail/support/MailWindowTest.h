#pragma once

// What the mail window tests share: the mail event fixture with a sensor
// folder "現場A" (DIR0001), the windows bound to their launchers, no modal
// driver left waiting afterwards, and helpers that find controls and write
// recipient groups.

#include "alarm/clsAlarm.h"
#include "alarm/modAlarm.h"
#include "model/clsSensors.h"

#include "MailEventTest.h"
#include "ModalDriver.h"
#include "WidgetLookup.h"

#include "mail/widgets/modMailDialogs.h"
#include "model/clsFolders.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QWidget>

class MailWindowTest : public MailEventTest
{
protected:
    void SetUp() override
    {
        MailEventTest::SetUp();
        gFolders.Add(QStringLiteral("DIR0001"))->setName(QStringLiteral("現場A"));
        gBindMailDialogs();
    }
    void TearDown() override
    {
        gCancelModalDrivers();
        gFolders.Remove(QStringLiteral("DIR0001"));
        MailEventTest::TearDown();
    }
    // Groups "mg0001", "mg0002", ... named by `names`, each with `n`
    // addresses "<tag>k@example.com" (tag a, b, ... by group).
    static void writeGroups(const QStringList &names, int n)
    {
        clsMailGroups groups;
        for (int i = 0; i < names.size(); ++i) {
            clsMailGroup *g = groups.Add(names[i], QStringLiteral("mg%1").arg(i + 1, 4, 10, QLatin1Char('0')));
            const QString tag(QChar('a' + i));
            for (int k = 1; k <= n; ++k)
                g->MailItems().Add(tag + QString::number(k), QStringLiteral("%1%2@example.com").arg(tag).arg(k));
        }
        ASSERT_TRUE(groups.SaveMailGroups());
    }
    // Answers the next plain message boxes, one after another, with the
    // buttons in order, collecting their texts.
    static void answerBoxes(QList<int> buttons, QStringList *texts)
    {
        if (buttons.isEmpty())
            return;
        gOnNextModal(QStringLiteral("kvPlainMsgBox"), [buttons, texts](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            texts->append(box->text());
            answerBoxes(buttons.mid(1), texts);
            box->button(QMessageBox::StandardButton(buttons.first()))->click();
        });
    }
    static void answerBoxes(int n, QStringList *texts, int button = QMessageBox::Ok)
    {
        answerBoxes(QList<int>(n, button), texts);
    }
    // The groups as the file holds them now.
    static void readGroups(clsMailGroups &groups)
    {
        clsIniFile::ClearCache();
        EXPECT_TRUE(groups.LoadMailGroups());
    }
};
