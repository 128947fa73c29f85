#pragma once

// What the import wizards' tests share: a fresh data folder as gDataDir
// with its "kelvara.ini", the tilt and pipe-strain types registered, a
// folder "csv/" as the last CSV folder, the loops servicing the user
// interface at every chance, and the register, the drivers of modal boxes
// and the calibration hook emptied again afterwards.

#include "TestDataDir.h"
#include "import/clsLinkTm.h"
#include "sensors/tilt_pipestrain/clsSensor_Keisya.h"
#include "QStringPrint.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <ostream>

class QTreeWidget;
class QWidget;
class clsDataGrid;

class WizardTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A tilt meter of the register with that many points.
    clsSensor_Keisya *addTilt(const char *id, qint32 points);
    // A link of the sensor; channels[i] feeds point i + 1.
    static clsLinkTm *addLink(clsSensor &s, const char *serial, const char *ab, std::initializer_list<qint32> channels);

    // Answers the next message boxes in turn with these buttons
    // (QMessageBox::StandardButton values) and collects their texts.
    void answerBoxes(std::initializer_list<int> buttons);
    QStringList boxTexts() const { return *m_texts; }

    // The rows of a data grid as comma-separated lines.
    static QStringList gridRows(const clsDataGrid &grid);
    // Shows the wizard and lets it load its first page: its start timer
    // fires late on a busy machine, so the wait is for the timer, not a
    // fixed time.
    static void showLoaded(QWidget *wizard);
    // The names in the first column of a list.
    static QStringList listNames(const QTreeWidget *list);
    // Clicks the list's item as a user would (selection, then the click).
    static void clickItem(QTreeWidget *list, int index);
    // The lines of a CP932 file of the data folder, "" for none.
    QStringList fileLines(const QString &name) const;
    // The stored rows that AddByNama (raw) or AddByJitu gives for the rows
    // on a new sensor made like the one of the register, starting from the
    // given rows.
    static QStringList expectedRows(const clsSensor &like, const QStringList &start, const QStringList &rows,
                                    bool raw = true);

    TestDataDir dir;

private:
    std::shared_ptr<QStringList> m_texts = std::make_shared<QStringList>();
};
