/*
 * Checks the base line dialog: what it shows, which values it accepts, and when its fields reach
 * the line object. InitDialog hands over the line and the sensor, and edits stay in the dialog
 * until OK passes its value check. The fixture's ok() clicks the button and returns the warning
 * text, empty when the value was accepted. Colours travel as integers with red in the lowest byte.
 */
#include "model/widgets/frmBaseLine.h"

#include "DataDirTest.h"
#include "ModalDriver.h"
#include "WidgetLookup.h"
#include "clsSensorTest.h"
#include "model/clsBaseLines.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class BaseLineDialogTest : public DataDirTest
{
protected:
    void SetUp() override
    {
        DataDirTest::SetUp();
        // Two decimals make 12.5 appear as "12.50".
        sensor.setFigureNum(2);
    }
    void TearDown() override
    {
        gCancelModalDrivers();
        DataDirTest::TearDown();
    }
    template <class T>
    T *child(const char *name)
    {
        // The leading :: reaches the free function; without it the name would find this member,
        // which takes only one argument.
        return ::child<T>(dlg, name);
    }
    // Clicks OK; the message shown, if any.
    QString ok()
    {
        QString text;
        gAnswerNextPlainBox(QMessageBox::Ok, &text);
        child<QPushButton>("cmdOK")->click();
        gProcessEvents(30);
        // An accepted value opens no box, so the armed answer is still waiting. It holds the
        // address of the local text and must be dropped before that goes out of scope.
        gCancelModalDrivers();
        return text;
    }

    // Declared before dlg and so destroyed after it, since the dialog is given its address.
    clsSensorTest sensor;
    frmBaseLine dlg;
};

TEST_F(BaseLineDialogTest, NewLineShownWithTheSensorsDecimalsAndUnit)
{
    clsBaseLines lines;
    clsBaseLine *line = lines.Add();
    line->setValue(12.5);
    dlg.InitDialog(line, &sensor, 1);
    EXPECT_EQ(dlg.windowTitle(), "基準線");
    EXPECT_EQ(child<QLineEdit>("txtName")->text(), "基準線 1");
    EXPECT_EQ(child<QLineEdit>("txtValue")->text(), "12.50");
    EXPECT_EQ(child<QLabel>("lblUnit")->text(), sensor.Unit(1));
    EXPECT_TRUE(child<QCheckBox>("chkIsWebOutput")->isChecked());
    EXPECT_EQ(dlg.Color(), 65280);
    EXPECT_EQ(child<QLabel>("picColor")->palette().color(QPalette::Window), QColor(0, 255, 0));

    // Tab order.
    QWidget *w = child<QLineEdit>("txtName");
    QStringList order;
    for (int i = 0; i < 6; ++i, w = w->nextInFocusChain()) {
        // Skips widgets that Tab does not reach. The focus chain is a ring, so this ends as long
        // as one widget accepts Tab.
        while (!(w->focusPolicy() & Qt::TabFocus))
            w = w->nextInFocusChain();
        order.append(w->objectName());
    }
    EXPECT_EQ(order, (QStringList{"txtName", "txtValue", "picColor", "chkIsWebOutput", "cmdOK", "cmdCancel"}));
}

TEST_F(BaseLineDialogTest, OkChecksTheValueAndOnlyThenCopiesIntoTheLine)
{
    clsBaseLine line;
    dlg.InitDialog(&line, &sensor, 1);
    dlg.show();
    auto *value = child<QLineEdit>("txtValue");
    value->clear();
    // Typed keys are filtered: the "e" is dropped and "13" remains. The setText() calls below get
    // "abc" into the field, so OK has to check the text itself.
    gKeyClicks(value, "1e3");
    EXPECT_EQ(value->text(), "13");
    // The limits are -99999 and 99999, both included: -99999.01 is just outside. A refusal returns
    // the focus to the field and leaves the line at 0.
    for (const char *refused : {"100000", "abc", "-99999.01"}) {
        value->setText(refused);
        EXPECT_FALSE(ok().isEmpty()) << refused;
        EXPECT_EQ(dlg.focusWidget(), value);
        EXPECT_EQ(line.Value(), 0) << refused;
    }
    for (const char *accepted : {"99999", "-99999"}) {
        value->setText(accepted);
        // Set to true first, so that the check below proves OK clears it; a leftover false would
        // pass unnoticed.
        dlg.setIsCancel(true);
        EXPECT_EQ(ok(), "") << accepted;
        EXPECT_FALSE(dlg.IsCancel());
    }
    child<QLineEdit>("txtName")->setText("");
    child<QCheckBox>("chkIsWebOutput")->setChecked(false);
    dlg.setColor(255);
    value->setText("-3.25");
    EXPECT_EQ(ok(), "");
    EXPECT_EQ(line.Name(), "");
    EXPECT_EQ(line.Value(), -3.25);
    EXPECT_EQ(line.Color(), 255);
    EXPECT_FALSE(line.IsWebOutput());
}

TEST_F(BaseLineDialogTest, CancelledNewLineIsRemovedByItsCaller)
{
    clsBaseLines lines;
    lines.Add()->setName("kept");
    // The caller's way: add, open, remove the line again on Cancel.
    clsBaseLine *line = lines.Add();
    dlg.InitDialog(line, &sensor, 1);
    child<QLineEdit>("txtName")->setText("changed");
    gOnNextModal("frmBaseLine", [](QWidget *w) { w->close(); });
    dlg.exec();
    ASSERT_TRUE(dlg.IsCancel());
    // The typed "changed" never reached the line, which keeps its default name, numbered 2 as the
    // second in the list.
    EXPECT_EQ(line->Name(), "基準線 2");
    // Indexes start at 1, so Count() is the index of the line added last.
    lines.Remove(lines.Count());
    EXPECT_EQ(lines.Count(), 1);
}

TEST_F(BaseLineDialogTest, SwatchClickChoosesTheColour)
{
    clsBaseLine line;
    dlg.InitDialog(&line, &sensor, 1);
    // Sends only the release, so choosing a colour must not depend on a preceding press.
    auto click = [this] {
        QLabel *swatch = child<QLabel>("picColor");
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), swatch->mapToGlobal(QPointF(2, 2)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(swatch, &release);
    };
    gOnNextModal("dlgColor", [](QWidget *w) {
        auto *colors = qobject_cast<QColorDialog *>(w);
        colors->setCurrentColor(QColor(0x11, 0x22, 0x33));
        colors->accept();
    });
    click();
    // Red 0x11 is the lowest byte, green 0x22 the middle one and blue 0x33 the highest. Three
    // different values would expose a swapped order.
    EXPECT_EQ(dlg.Color(), 0x332211);
    gOnNextModal("dlgColor", [](QWidget *w) { qobject_cast<QColorDialog *>(w)->reject(); });
    click();
    EXPECT_EQ(dlg.Color(), 0x332211);
}

} // namespace
