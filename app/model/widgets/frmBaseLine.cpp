/*
 * Edits one base line through controls that act as a working copy. InitDialog fills them from a
 * clsBaseLine, the user changes only the controls and m_color, and cmdOK_Click writes everything
 * back once the value has passed its check. Name, value and web flag live in their widgets; the
 * colour lives in m_color, and the swatch palette only mirrors it.
 */
#include "model/widgets/frmBaseLine.h"

#include "core/modNumberText.h"
#include "core/modScreenUnits.h"
#include "core/modTextCheckTool.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modMainWidgets.h"
#include "core/widgets/modPlainMsgBox.h"
#include "core/widgets/modTextCheckToolWidgets.h"
#include "model/clsBaseLine.h"
#include "model/clsSensor.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmBaseLine::frmBaseLine(QWidget *parent) : clsModalDialog(parent)
{
    setObjectName(QStringLiteral("frmBaseLine"));
    Frame1 = new QGroupBox(QStringLiteral("基準線"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Label1 = gNewLabel(Frame1, QStringLiteral("Label1"), QStringLiteral("名前："));
    txtName = new QLineEdit(Frame1);
    txtName->setObjectName(QStringLiteral("txtName"));
    Label2 = gNewLabel(Frame1, QStringLiteral("Label2"), QStringLiteral("値："));
    txtValue = new QLineEdit(Frame1);
    txtValue->setObjectName(QStringLiteral("txtValue"));
    lblUnit = gNewLabel(Frame1, QStringLiteral("lblUnit"), QString());
    Label3 = gNewLabel(Frame1, QStringLiteral("Label3"), QStringLiteral("色："));
    picColor = gNewLabel(Frame1, QStringLiteral("picColor"), QString());
    picColor->setFixedSize(48, 20);
    picColor->setAutoFillBackground(true);
    picColor->setFrameShape(QFrame::Box);
    picColor->setFocusPolicy(Qt::TabFocus);
    // A QLabel has no clicked signal, so the mouse events of the swatch are caught in eventFilter,
    // which calls picColor_Click.
    picColor->installEventFilter(this);
    chkIsWebOutput = new QCheckBox(QStringLiteral("WEB出力する"), Frame1);
    chkIsWebOutput->setObjectName(QStringLiteral("chkIsWebOutput"));
    gSelectAllTextOnFocus(txtName);
    gSelectAllTextOnFocus(txtValue);
    // The filter names single characters, so a text such as "1-.2" can still be put together;
    // cmdOK_Click checks the text as a whole.
    gSetTypedCharFilter(txtValue, QStringLiteral("-.0123456789"));

    auto *grid = new QGridLayout(Frame1);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(txtName, 0, 1, 1, 2);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(txtValue, 1, 1);
    grid->addWidget(lblUnit, 1, 2);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(picColor, 2, 1);
    grid->addWidget(chkIsWebOutput, 3, 1, 1, 2);

    cmdOK = myNewOKButton();
    cmdCancel = myNewCancelButton();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(gNewButtonRow({cmdOK, cmdCancel}));

    setTabOrder(txtName, txtValue);
    setTabOrder(txtValue, picColor);
    setTabOrder(picColor, chkIsWebOutput);
    setTabOrder(chkIsWebOutput, cmdOK);
    setTabOrder(cmdOK, cmdCancel);

    gSetupDialogFrame(this, QStringLiteral("基準線"));
    // Puts m_color and the swatch in agreement (0 is black) before InitDialog supplies the line's
    // colour.
    setColor(0);
}

void frmBaseLine::InitDialog(clsBaseLine *objBaseLine, const clsSensor *objSensor, qint32 lngGraphType)
{
    // The sensor has to be stored before setValue runs, because setValue formats through m_sensor;
    // without a sensor the plain number text is shown and the unit stays blank.
    m_line = objBaseLine;
    m_sensor = objSensor;
    if (!m_line)
        return;
    txtName->setText(m_line->Name());
    setValue(m_line->Value());
    setColor(m_line->Color());
    setIsWebOutput(m_line->IsWebOutput());
    lblUnit->setText(m_sensor ? m_sensor->Unit(m_sensor->GraphTypeToDataType(lngGraphType)) : QString());
}

double frmBaseLine::Value() const
{
    return gTextToDouble(txtValue->text()).value_or(0.0);
}

void frmBaseLine::setValue(double v)
{
    const QString text = gDoubleToText(v);
    txtValue->setText(m_sensor ? m_sensor->FormatValue(text) : text);
}

void frmBaseLine::setColor(qint32 v)
{
    m_color = v;
    QPalette palette = picColor->palette();
    palette.setColor(QPalette::Window, gColorFromRef(v));
    picColor->setPalette(palette);
}

bool frmBaseLine::IsWebOutput() const
{
    return chkIsWebOutput->isChecked();
}

void frmBaseLine::setIsWebOutput(bool v)
{
    chkIsWebOutput->setChecked(v);
}

void frmBaseLine::picColor_Click()
{
    // A negative result leaves the colour as it was. 0 is black and a valid choice, so the test is
    // >= 0.
    const qint32 chosen = gShowColorDialog(this, m_color);
    if (chosen >= 0)
        setColor(chosen);
}

bool frmBaseLine::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == picColor && event->type() == QEvent::MouseButtonRelease) {
        picColor_Click();
        return true;
    }
    return clsModalDialog::eventFilter(watched, event);
}

void frmBaseLine::cmdOK_Click()
{
    // The check takes the text and not Value(), which turns an unreadable text into 0, a number
    // inside the range.
    const QString message = gCheckDoubleRange(txtValue->text(), -99999, 99999);
    if (!message.isEmpty()) {
        gPlainMsgBox(this, message, QMessageBox::Information);
        txtValue->setFocus();
        return;
    }
    if (m_line) {
        m_line->setName(txtName->text());
        // Value() reads the box again, so the line receives the number as displayed, with the
        // decimals that FormatValue left there.
        m_line->setValue(Value());
        m_line->setColor(m_color);
        m_line->setIsWebOutput(IsWebOutput());
    }
    clsModalDialog::cmdOK_Click();
}
