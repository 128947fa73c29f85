/*
 * Puts the program's global state into a known shape before each wizard test and takes it apart
 * afterwards, then supplies the steps the tests share. A test fills the global sensor register
 * through addTilt and addLink, arms answers with answerBoxes before the action that opens a box,
 * and brings the wizard up with showLoaded. Grids, lists and files are then read back as string
 * lists, which can be compared with the rows expectedRows computes on a separate sensor.
 */
#include "WizardTest.h"

#include "ModalDriver.h"
#include "core/clsDlgArgs.h"
#include "model/widgets/modFrmShowSensor.h"
#include "core/clsIniFile.h"
#include "core/clsTextReader.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modMyApp.h"
#include "import/clsLinkTms.h"
#include "import/widgets/clsImportWizardBase.h"
#include "import/widgets/frmImportCsvNama.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsSensorParts.h"
#include "model/clsSensors.h"
#include "model/modSensorFactory.h"
#include "model/widgets/clsDataGrid.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"

#include <QAbstractButton>
#include <QDir>
#include <QMessageBox>
#include <QTreeWidget>
#include <QTimer>

void WizardTest::SetUp()
{
    clsIniFile::ClearCache();
    gSetDataDir(dir.path());
    gIniFile.setFileName(dir.file("kelvara.ini"));
    gLogDebug.Clear();
    gLogNormal.Clear();
    gRegisterTiltPipeStrainTypes();
    clsImportWizardBase::setYieldIntervalMs(0);
    clsCsvLines::setSaveRetryWaitMs(0);
    QDir().mkpath(dir.file("csv"));
    EXPECT_TRUE(gWriteLastDir(dir.file("csv/")));
}

void WizardTest::TearDown()
{
    // These globals and static settings outlive the fixture object, so whatever a test leaves in
    // them would reach the next one.
    gCancelModalDrivers();
    gRegisterSensorDialog(2, {});
    // Positions count from 1 and the rest move up, so removing the first until none is left
    // empties the register.
    while (gSensors.Count() > 0)
        gSensors.Remove(1);
    gDlgArgs = clsDlgArgs();
    gIniFile.setFileName(QString());
    gSetDataDir(QString());
    clsIniFile::ClearCache();
    clsImportWizardBase::setYieldIntervalMs(50);
    // SetUp leaves this wait alone; it is put back here for tests that shorten it themselves.
    clsTextReader::setRetryWaitMs(3000);
    clsCsvLines::setSaveRetryWaitMs(200);
}

// A failed cast only records a test failure and returns null, so the caller still has to expect
// null. Depth follows the part's index: index 3 gives 1.5.
clsSensor_Keisya *WizardTest::addTilt(const char *id, qint32 points)
{
    auto *s = dynamic_cast<clsSensor_Keisya *>(gSensors.Add(clsSensor_Keisya::kSensorType, QString(), id));
    EXPECT_NE(s, nullptr);
    if (s) {
        s->setName(QStringLiteral("孔内傾斜1"));
        s->SetSensorCount(points);
        for (clsSensorPart *p : *s->Parts()) {
            p->setDepth(p->Index() * 0.5);
            p->setCoefficient(0.005);
            p->setParam1(0.5);
            p->setZero(10);
        }
    }
    return s;
}

clsLinkTm *WizardTest::addLink(clsSensor &s, const char *serial, const char *ab, std::initializer_list<qint32> channels)
{
    clsLinkTm *tm = s.LinkTms()->Add();
    tm->setLinkSerialNum(QString::fromUtf8(serial));
    tm->setLinkIsAB(QString::fromUtf8(ab));
    qint32 point = 0;
    for (qint32 ch : channels)
        tm->LinkChs().Add(++point)->setLinkChNum(ch);
    return tm;
}

namespace {

// Arms one box at a time. With Yes and No, the first box gets Yes while No is armed for the
// second; then the list is empty and nothing more is armed. The shared pointer keeps the text list
// alive as long as a driver holds it.
void myArm(std::shared_ptr<QStringList> texts, QList<int> buttons)
{
    if (buttons.isEmpty())
        return;
    const int button = buttons.takeFirst();
    gOnNextModal(QStringLiteral("kvPlainMsgBox"), [texts, buttons, button](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        texts->append(box->text());
        // The next driver must be armed before the click, because the click can let the waiting
        // code run on and open the next box.
        myArm(texts, buttons);
        if (QAbstractButton *b = box->button(QMessageBox::StandardButton(button)))
            b->click();
        else
            box->hide();
    });
}

} // namespace

void WizardTest::answerBoxes(std::initializer_list<int> buttons)
{
    m_texts->clear();
    myArm(m_texts, QList<int>(buttons));
}

QStringList WizardTest::gridRows(const clsDataGrid &grid)
{
    QStringList out;
    for (qint32 r = 1; r <= grid.DataRows(); ++r)
        out.append(grid.CsvLine(r));
    return out;
}

QStringList WizardTest::listNames(const QTreeWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out.append(list->topLevelItem(i)->text(0));
    return out;
}

void WizardTest::clickItem(QTreeWidget *list, int index)
{
    // The index counts from 0. Selecting by code does not make Qt emit itemClicked, so the signal
    // is emitted by hand.
    QTreeWidgetItem *item = list->topLevelItem(index);
    list->setCurrentItem(item);
    emit list->itemClicked(item, 0);
}

QStringList WizardTest::fileLines(const QString &name) const
{
    const QString text = dir.readCp932(name);
    // Blank lines are dropped along with the empty piece after the last line break, so a test
    // cannot see them here.
    return text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// All rows go through one buffer, so each is added on top of the start rows and those before it.
// The values come from the sensor's own code: a comparison checks what the wizard passes on, not
// the formula.
QStringList WizardTest::expectedRows(const clsSensor &like, const QStringList &start, const QStringList &rows,
                                     bool raw)
{
    std::unique_ptr<clsSensor> s = gCreateSensorOfSameType(like);
    gCopySensorSettings(like, *s);
    clsCsvLines buf;
    for (const QString &r : start)
        buf.AddLine2(r);
    for (const QString &r : rows) {
        clsCsvLine row(r);
        if (raw)
            s->AddByNama(buf, row, nullptr);
        else
            s->AddByJitu(buf, row, nullptr);
    }
    return buf.Rows();
}

void WizardTest::showLoaded(QWidget *wizard)
{
    wizard->show();
    const QTimer *start = wizard->findChild<QTimer *>(QStringLiteral("cTimer"));
    // Without a timer of that name the loop is skipped, and after 500 rounds it gives up without
    // reporting a failure.
    for (int i = 0; i < 500 && start && start->isActive(); ++i)
        gProcessEvents(10);
    gProcessEvents(50);
}
