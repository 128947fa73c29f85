#pragma once

// Every window and dialog the program opens, opened as its command does:
// the menu items of the main window, the sensor's own windows (its property
// dialogs, the imports and, on its graph tab, the graph print dialog), the
// reset dialogs in each alarm mode's wording and the two modeless windows.
// Each window is handed to `look` once, when it has shown and its fitting
// passes have run; a modal window is then closed (after the buttons given
// for its name in m_clicks were clicked one per visit, each opening a window
// of its own that is visited in turn).

#include "PaneFixture.h"

#include "alarm/clsAlarmLevels.h"
#include "core/widgets/modFrmShow.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>
#include <map>
#include <set>
#include <vector>

class WindowTour : public PaneFixture
{
protected:
    void SetUp() override
    {
        PaneFixture::SetUp();
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { myVisit(); });
        m_poll.start();
        m_clicks[QStringLiteral("frmAlarmValue")] = {QStringLiteral("cmdAdd")};
        m_clicks[QStringLiteral("frmAutoOption")] = {QStringLiteral("cmdDetail")};
        m_clicks[QStringLiteral("frmBackupFile")] = {QStringLiteral("cmdDetail")};
    }
    void TearDown() override
    {
        m_poll.stop();
        PaneFixture::TearDown();
    }

    // Opens every window, handing each to look.
    void TourEveryWindow(std::function<void(QWidget *)> look)
    {
        m_look = std::move(look);
        // Three alarm levels, monitoring on: every alarm window has its full
        // layout.
        gAlarm.AlarmLevels().Clear();
        for (int i = 0; i < 3; ++i)
            gAlarm.AlarmLevels().Add();
        gAlarm.setIsUseAlarm(true);

        struct Item
        {
            const char *menu, *item;
        };
        const Item items[] = {
            {"mnuFile", "mnuFileExportManyCsv"},  {"mnuFile", "mnuFileExportManyZel"},
            {"mnuFile", "mnuFileExportManyTalv"}, {"mnuFile", "mnuFileBackup"},
            {"mnuFile", "mnuFileDataDirChange"},  {"mnuItem", "mnuItemSort"},
            {"mnuAuto", "mnuAutoOption"},         {"mnuAlarm", "mnuAlarmOption"},
            {"mnuAlarm", "mnuAlarmValue"},        {"mnuAlarm", "mnuAlarmEvent"},
            {"mnuAlarm", "mnuAlarmMailAccount"},  {"mnuAlarm", "mnuAlarmMailGroup"},
            {"mnuAlarm", "mnuAlarmMailSended"},   {"mnuWeb", "mnuWebOption"},
            {"mnuOption", "mnuOptionOption"},     {"mnuPrivate", "mnuPrivateDateSpanCheck"},
            {"mnuHelp", "mnuHelpAbout"},
        };
        for (const Item &i : items)
            run(i.menu, i.item);
        select(QStringLiteral("KEY_ROOT"));
        run("mnuItem", "mnuFolderAdd");

        for (const QString &key : {tpId, ksId}) {
            select(key);
            run("mnuItem", "mnuItemProperty");
        }
        run("mnuPrivate", "mnuPrivateFind");
        select(sensor->FolderID());
        run("mnuItem", "mnuSensorAdd");
        select(ksId);
        run("mnuFile", "mnuFileImportCsvNama");
        run("mnuFile", "mnuFileImportCsvJitu");
        run("mnuFile", "mnuFileImportSDCard");
        for (qint16 i = 0; i < 8; ++i)
            if (form->GetTabKind(i) == QLatin1String("G")) {
                form->setTabSelectedIndex(i);
                break;
            }
        gProcessEvents(50);
        run("mnuFile", "mnuFilePrintGraph");

        for (const qint32 mode : {0, 1, 2}) {
            gAlarm.setAlarmMode(mode);
            qint32 level = 0;
            bool speed = false;
            gShowAlarmReset(QStringLiteral("LEVEL"), level, speed);
            gShowAlarmReset(QStringLiteral("BAD_STATUS"), level, speed);
        }

        gShowLog(QString());
        lookAtModeless("frmLog");
        run("mnuView", "mnuViewGraph");
        lookAtModeless("frmGraphMain");
        gProcessEvents(50);
        opened << form->objectName();
        m_look(form.get());
        form->close();

        // The windows that the items above open, each at least once.
        for (const char *name :
             {"frmAlarmReset", "frmAlarmValue", "frmAlarmValue_SelectSensor", "frmAlarmOption", "frmAutoOption",
              "frmMailAccount", "frmMailGroup", "frmMailSended", "frmEvent", "frmExportManyCsv",
              "frmExportManyZel", "frmExportManyTalv", "frmWebOption", "frmOption", "frmAbout", "frmBackupFile",
              "frmBackupFileDetail", "frmSort", "frmFolder", "frmSensorKS", "frmSensorTP", "frmFind",
              "frmSensor_Select", "frmImportCsvJitu",
              "frmPrintGraph", "frmLog", "frmGraphMain"})
            EXPECT_TRUE(opened.contains(QString::fromLatin1(name)))
                << name << "\n" << opened.join(QLatin1Char(' ')).toStdString();
    }

    QStringList opened;

private:
    void myVisit()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || m_looking.count(w))
            return;
        if (!m_seen.count(w)) {
            m_seen.insert(w);
            // a later window may come at the same address
            QObject::connect(w, &QObject::destroyed, &m_poll, [this, w] {
                m_seen.erase(w);
                m_clicked.erase(w);
            });
            opened << w->objectName();
            gProcessEvents(30);   // the fitting passes a shown window asks for
            // What look does may open windows of its own (a message box),
            // which are visited in turn; this one waits meanwhile.
            m_looking.insert(w);
            if (m_look)
                m_look(w);
            m_looking.erase(w);
        }
        std::vector<QString> &clicks = m_clicks[w->objectName()];
        const int done = m_clicked[w]++;
        if (done < int(clicks.size())) {
            const QString name = clicks[size_t(done)];
            QTimer::singleShot(0, w, [w, name] {
                if (auto *b = w->findChild<QAbstractButton *>(name); b && b->isEnabled())
                    b->click();
            });
            return;
        }
        w->close();
        if (w->isVisible())
            w->hide();
    }

    // Runs a menu item as a user does (its opening rule first).
    void run(const char *menu, const char *item)
    {
        SCOPED_TRACE(item);
        emit child<QMenu>(menu)->aboutToShow();
        QAction *a = child<QAction>(item);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isEnabled()) << item;
        if (a->isEnabled())
            a->trigger();
        gProcessEvents(30);
    }

    void select(const QString &key)
    {
        auto *tree = child<QTreeWidget>("cTView");
        gWaitActive(form.get());
        tree->setFocus();
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == key) {
                tree->setCurrentItem(*it);
                emit tree->itemClicked(*it, 0);
            }
        form->myChangWindowEnabled();
        gProcessEvents(50);
    }

    void lookAtModeless(const char *name)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(name) && w->isVisible()) {
                gProcessEvents(50);
                opened << w->objectName();
                m_look(w);
                w->close();
                return;
            }
        ADD_FAILURE() << name << " did not show";
    }

    std::function<void(QWidget *)> m_look;
    QTimer m_poll;
    std::set<QWidget *> m_seen;
    std::set<QWidget *> m_looking;
    std::map<QString, std::vector<QString>> m_clicks;
    std::map<QWidget *, int> m_clicked;
};
