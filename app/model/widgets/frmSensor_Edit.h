#pragma once

// One setting for many measuring points at once, for the property dialogs
// of the multi-point types: a series of depths ("DEPTH"), the logger link
// of the selected points ("LINK"), or one coefficient, zero balance or span
// ("COEFFICIENT", "ZERO", "SPAN"). The caller sets the mode, presets the
// fields, shows the dialog modally and, unless IsCancel, reads the result;
// the dialog only collects and checks the input. OK checks the mode's
// fields in order and stays open at the first failure, with its message
// and the focus on that field; OK and Cancel only hide the dialog.
//
// The two option buttons are "optInputMode_0" and "optInputMode_1".

#include "core/widgets/clsModalDialog.h"

#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmSensor_Edit : public clsModalDialog
{
    Q_OBJECT
public:
    explicit frmSensor_Edit(QWidget *parent = nullptr);

    // Shows the mode's frame, sets the captions and the keys accepted in
    // txtAny, and remembers the mode for OK.
    void SetEditMode(const QString &strMode);

    // The depth fields read as numbers, rounded to two decimals (a half to
    // the even neighbour); 0 for a text that is no number.
    double DepthStart() const;
    double DepthEnd() const;
    double DepthPitch() const;
    // (DepthEnd - DepthStart) / DepthPitch rounded half to even, plus 1. A
    // pitch of 0 throws KvError.
    qint32 SensorCount() const;
    // DepthStart + (n - 1) x DepthPitch.
    double SensorDepth(qint32 lngSensorNum) const;

    // "" (first item or none), "A" or "B"; setting another text changes
    // nothing.
    QString LinkIsAB() const;
    void setLinkIsAB(const QString &v);
    qint16 LinkStartCh() const;
    void setLinkStartCh(qint16 v);
    // 1 when "2CHずつ増加" is selected, else 0.
    qint16 InputMode() const;

    double Coefficient() const;
    void setCoefficient(double v);
    // Rounded half to even.
    qint32 ZeroOffset() const;
    void setZeroOffset(qint32 v);
    double Span() const;
    void setSpan(double v);

public Q_SLOTS:
    void cmdOK_Click() override;

private:
    // The message of the first failed check and its field, or "".
    QString myCheck(QLineEdit *&offending) const;

    QString m_mode;
    QGroupBox *fraDepth;
    QLineEdit *txtStart;
    QLineEdit *txtEnd;
    QLineEdit *txtPitch;
    QGroupBox *fraLink;
    QComboBox *cmbLinkIsAB;
    QLineEdit *txtLinkSerialNum;
    QLineEdit *txtLinkStartCh;
    QRadioButton *optInputMode[2];
    QGroupBox *fraAny;
    QLabel *lblAny;
    QLineEdit *txtAny;
    QLabel *lblAnyUnit;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
};
