/*
 * Makes and reads the small controls of the sensor pages: text boxes, colour swatches and list
 * selections. A swatch keeps its colour only in its palette, so setting and reading must use the
 * same role. Typed numbers pass through gBoxDouble, which throws on bad text, while
 * gRunFieldChecks reports bad text to the user and returns false; running the checks first keeps
 * the throw out of normal use.
 */
#include "sensors/common/widgets/modSensorDialogKit.h"

#include "core/KvError.h"
#include "core/modNumberText.h"
#include "core/modScreenUnits.h"
#include "core/modTextCheckTool.h"
#include "core/widgets/modMainWidgets.h"
#include "core/widgets/modPlainMsgBox.h"
#include "core/widgets/modTextCheckToolWidgets.h"

#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTreeWidget>

QLineEdit *gNewPageTextBox(QWidget *parent, const char *name, const QString &allowed)
{
    auto *box = gNamed(new QLineEdit(parent), name);
    gSelectAllTextOnFocus(box);
    if (!allowed.isEmpty())
        gSetTypedCharFilter(box, allowed);
    return box;
}

QPushButton *gNewColorSwatch(QWidget *parent, const char *name)
{
    auto *swatch = gNamed(new QPushButton(parent), name);
    // Keeps Enter in a dialog from pressing the swatch as its default button.
    swatch->setAutoDefault(false);
    swatch->setFixedSize(gTwipsToPixels(600), gTwipsToPixels(300));
    swatch->setAutoFillBackground(true);
    return swatch;
}

qint32 gSwatchColor(const QPushButton *swatch)
{
    return gColorToRef(swatch->palette().color(QPalette::Button));
}

void gSetSwatchColor(QPushButton *swatch, qint32 colorRef)
{
    QPalette p = swatch->palette();
    const QColor c = gColorFromRef(colorRef);
    // gSwatchColor reads the Button role back, so this role must hold the colour.
    p.setColor(QPalette::Button, c);
    p.setColor(QPalette::Window, c);
    swatch->setPalette(p);
}

void gPickSwatchColor(QWidget *owner, QPushButton *swatch)
{
    const qint32 c = gShowColorDialog(owner, gSwatchColor(swatch));
    // A negative result means that no colour was chosen, and the swatch stays as it is.
    if (c >= 0)
        gSetSwatchColor(swatch, c);
}

double gBoxDouble(const QLineEdit *box)
{
    const auto v = gTextToDouble(box->text());
    if (!v)
        throw KvError(KvMsg::TypeMismatch());
    return *v;
}

qint32 gBoxLong(const QLineEdit *box)
{
    // 2.5 gives 2 and 3.5 gives 4; text that is no number throws from gBoxDouble.
    return qint32(gRoundHalfEven(gBoxDouble(box)));
}

void gSetBoxDouble(QLineEdit *box, double v)
{
    box->setText(gDoubleToText(v));
}

void gSetBoxLong(QLineEdit *box, qint32 v)
{
    box->setText(QString::number(v));
}

bool gFailFieldCheck(QWidget *owner, const QString &message, QWidget *box)
{
    gPlainMsgBox(owner, message, QMessageBox::Information);
    // A null box is allowed and leaves the focus alone.
    if (box)
        box->setFocus();
    return false;
}

bool gRunFieldChecks(QWidget *owner, std::initializer_list<FieldCheck> checks)
{
    for (const FieldCheck &c : checks) {
        const QString text = c.box->text();
        QString msg;
        switch (c.kind) {
        case FieldCheck::Real:
            msg = gCheckDoubleRange(text, c.minimum, c.maximum);
            break;
        case FieldCheck::Long:
            // The bounds are held as doubles and lose any fraction here.
            msg = gCheckLongRange(text, qint32(c.minimum), qint32(c.maximum));
            break;
        case FieldCheck::Date:
            // An empty date passes, whereas empty Real and Long texts still go to their range
            // checks.
            msg = text.isEmpty() ? QString() : gCheckDateText(text);
            break;
        }
        if (!msg.isEmpty())
            return gFailFieldCheck(owner, msg, c.box);
    }
    return true;
}

QList<qint32> gSelectedRows(const QTreeWidget *list)
{
    // Walks the top-level items in order, so the result does not depend on the order of selecting:
    // items 0 and 2 give 1 and 3.
    QList<qint32> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->isSelected())
            rows << i + 1;
    return rows;
}

void gSelectFirstRow(QTreeWidget *list)
{
    if (list->topLevelItemCount() == 0)
        return;
    list->clearSelection();
    list->setCurrentItem(list->topLevelItem(0));
    // Whether setCurrentItem also selects depends on the list's selection mode, so the row is
    // selected explicitly.
    list->topLevelItem(0)->setSelected(true);
}
