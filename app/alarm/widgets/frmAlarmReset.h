#pragma once

// The confirmation of the two site-wide resets of the Alarm menu: "LEVEL"
// (lowering the alert levels, worded by the alarm mode) and "BAD_STATUS"
// (clearing every abnormal-value state). It only asks: the level to lower
// to and whether the movement speeds restart; the main window does the
// reset after OK.

#include "core/widgets/clsAlarmResetDialog.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

class frmAlarmReset : public clsAlarmResetDialog
{
    Q_OBJECT
public:
    explicit frmAlarmReset(QWidget *parent = nullptr);

    void InitDialog(const QString &strMode) override;
    // The position of the chosen entry of cmbNew plus one.
    qint32 SelectedLevel() const override;
    bool IsSpeedReset() const override;

public Q_SLOTS:
    void cmdHelp_Click();

private:
    // Places a control at twips of the window.
    void myPlace(QWidget *w, int left, int top, int width, int height);
    void myShortLayout(const QString &caption, const QString &question);

    QString m_mode;
    QGroupBox *fraCur;
    QLabel *lblCur;
    QLabel *lblArrow;
    QGroupBox *fraNew;
    QComboBox *cmbNew;
    QCheckBox *chkIsSpeedReset;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    QPushButton *cmdHelp;
};
