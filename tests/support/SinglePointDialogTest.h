#pragma once

// The property dialogs of single-point sensors under test: a fresh data
// folder with its logs, no alarms, the family's types and dialogs
// registered; the helpers open a dialog through a launcher and drive it by
// control names. Modal drivers left over are cancelled, the register
// emptied and alarms off again at the end.

#include "ModalDriver.h"
#include "WidgetLookup.h"
#include "SensorDialogTest.h"
#include "QStringPrint.h"
#include "TestDataDir.h"
#include "alarm/clsAlarm.h"
#include "alarm/modAlarm.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "core/widgets/clsModalDialog.h"
#include "graph/clsGraphChild.h"
#include "model/clsFolder.h"
#include "model/clsFolders.h"
#include "model/clsSensor.h"
#include "model/clsSensors.h"
#include "model/widgets/modFrmShowSensor.h"
#include "sensors/common/widgets/clsCalibrationPage.h"
#include "sensors/common/widgets/clsGraphSettingsPage.h"
#include "sensors/common/widgets/clsLinkPage.h"
#include "sensors/common/widgets/clsMoveSpeedPage.h"
#include "sensors/common/widgets/clsSinglePointBasePage.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class SinglePointDialogTest : public SensorDialogTest
{
protected:
    SinglePointDialogTest(void (*registerTypes)(), void (*registerDialogs)())
        : SensorDialogTest(registerTypes, registerDialogs)
    {
    }
    void SetUp() override
    {
        SensorDialogTest::SetUp();
        folder.setFolderID("DIR0001");
    }

public:
    static QLineEdit *box(QWidget &w, const QString &name) { return child<QLineEdit>(w, name); }
    static QRadioButton *tab(QWidget &w, int i)
    {
        return child<QRadioButton>(w, QStringLiteral("optTab_") + QString::number(i));
    }
    static bool pageShown(QWidget &w, int i)
    {
        return !child<QGroupBox>(w, QStringLiteral("fraPage_") + QString::number(i))->isHidden();
    }
    static void ok(QWidget &w) { child<QPushButton>(w, "cmdOK")->click(); }
    static void cancel(QWidget &w) { child<QPushButton>(w, "cmdCancel")->click(); }
    // OK that a check refuses: the message shown, the dialog still open.
    static QString refusedOk(QWidget &w)
    {
        QString text;
        gAnswerNextPlainBox(QMessageBox::Ok, &text);
        ok(w);
        EXPECT_TRUE(w.isVisible());
        return text;
    }

protected:
    // Runs f on the next dialog of that class.
    template <class D>
    static void onDialog(const char *name, std::function<void(D &)> f)
    {
        gOnNextModal(name, [f](QWidget *w) { f(*static_cast<D *>(w)); });
    }
    // Picks the sensor type of that name in the type picker.
    static void pickType(const QString &typeName)
    {
        gOnNextModal("frmSensor_Select", [typeName](QWidget *w) {
            auto *list = w->findChild<QTreeWidget *>("cLView");
            for (int r = 0; r < list->topLevelItemCount(); ++r)
                if (list->topLevelItem(r)->text(0) == typeName)
                    list->setCurrentItem(list->topLevelItem(r));
            static_cast<clsModalDialog *>(w)->cmdOK_Click();
        });
    }
    // A sensor of the register, saved.
    clsSensor *addSensor(qint32 type, const QString &name)
    {
        clsSensor *s = gSensors.Add(type, "DIR0001", QString());
        s->setName(name);
        s->SaveSensorParameter();
        return s;
    }
    // Graph t as the sensor's "graph.ini" now holds it.
    static std::unique_ptr<clsGraphChild> savedGraph(clsSensor &s, int t)
    {
        clsIniFile::ClearCache();
        auto g = std::make_unique<clsGraphChild>();
        s.LoadGraphDefault(*g, t);
        return g;
    }

    clsFolder folder;
};
