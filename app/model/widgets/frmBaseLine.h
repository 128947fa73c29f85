#pragma once

// Adds or edits one base line of a graph: name, value (shown with the
// sensor's decimals and the unit of the graph type's data type), colour and
// web flag. InitDialog fills the controls from the line; OK checks the
// value (-99999 to 99999) and only then copies everything into the line.
// OK and Cancel only hide the dialog, so the caller reads IsCancel (and
// removes a new line again when it was cancelled).

#include "core/widgets/clsModalDialog.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class clsBaseLine;
class clsSensor;

class frmBaseLine : public clsModalDialog
{
    Q_OBJECT
public:
    explicit frmBaseLine(QWidget *parent = nullptr);

    // The line and the sensor must outlive the dialog.
    void InitDialog(clsBaseLine *objBaseLine, const clsSensor *objSensor, qint32 lngGraphType);

    // The value box read as a number (0 for a text that is none). / The
    // number's shortest text through the sensor's FormatValue.
    double Value() const;
    void setValue(double v);
    // The swatch colour (COLORREF).
    qint32 Color() const { return m_color; }
    void setColor(qint32 v);
    bool IsWebOutput() const;
    void setIsWebOutput(bool v);

public Q_SLOTS:
    void cmdOK_Click() override;
    void picColor_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QGroupBox *Frame1;
    QLabel *Label1;
    QLineEdit *txtName;
    QLabel *Label2;
    QLineEdit *txtValue;
    QLabel *lblUnit;
    QLabel *Label3;
    QLabel *picColor;
    QCheckBox *chkIsWebOutput;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

    clsBaseLine *m_line = nullptr;
    const clsSensor *m_sensor = nullptr;
    qint32 m_color = 0;
};
