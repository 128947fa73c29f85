#pragma once

// The move-speed page of a property dialog: the two move-speed definitions
// (unit and length, changeable in "EDIT" only after chkMoveSpeedEdit with
// its warning, always in "NEW") and the calculation start time with its
// reset from the sensor's last data line. Its frame is Frame(); the dialog
// adds it with myAddPage and calls SetMode after the mode is known.

#include "sensors/common/widgets/clsSensorDialogPage.h"

#include <QDateTime>
#include <QList>
#include <QObject>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class clsSensorPropertyDialog;

class clsMoveSpeedPage : public QObject, public clsSensorDialogPage
{
    Q_OBJECT
public:
    // filterBaseTime False: the start-time box takes any character and keeps
    // its selection on focus.
    clsMoveSpeedPage(clsSensorPropertyDialog *dialog, bool filterBaseTime = true);

    QGroupBox *Frame() const { return m_frame; }
    // "NEW" edits the definitions at once; the start time is for "EDIT".
    void SetMode(bool isNew);

    bool MoveSpeedEditEnabled() const;
    QString MoveSpeed1_Unit() const;
    qint32 MoveSpeed1_Value() const;
    void SetMoveSpeed1(const QString &strUnit, qint32 lngValue);
    QString MoveSpeed2_Unit() const;
    qint32 MoveSpeed2_Value() const;
    void SetMoveSpeed2(const QString &strUnit, qint32 lngValue);
    // The zero date-time for an empty box; a text that is no date throws.
    QDateTime BaseTime() const;
    void setBaseTime(const QDateTime &v);

    void LoadPage(const clsSensor &objWork) override;
    bool LeavePage() override { return CheckPage(); }
    bool CheckPage() override;
    void CollectPage(clsSensor &objWork) override;

public Q_SLOTS:
    void chkMoveSpeedEdit_Click();
    void cmdBaseTimeReset_Click();

private:
    void myEnableMoveSpeed(bool on);

    clsSensorPropertyDialog *m_dialog;
    QGroupBox *m_frame;
    QCheckBox *chkMoveSpeedEdit;
    QComboBox *cmbMoveSpeed1_Unit;
    QComboBox *cmbMoveSpeed1_Value;
    QComboBox *cmbMoveSpeed2_Unit;
    QComboBox *cmbMoveSpeed2_Value;
    QLabel *lblBaseTime;
    QLineEdit *txtBaseTime;
    QLabel *lblBaseTimeMemo;
    QPushButton *cmdBaseTimeReset;
    QList<QWidget *> m_moveSpeedControls;
};
