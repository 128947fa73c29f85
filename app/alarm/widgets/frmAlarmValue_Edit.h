#pragma once

// The limits of monitored values: an upper and a lower box per limit step
// ("ﾚﾍﾞﾙ1", "ﾚﾍﾞﾙ2", ...; "警報値" in alarm mode 0). Limits cross as
// numbers, 999999 standing for an empty box (no limit). OK checks every
// non-empty box against -99999..99999 in step order. It changes no data
// itself.

#include "core/widgets/clsModalDialog.h"

#include <QList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class frmAlarmValue;

class frmAlarmValue_Edit : public clsModalDialog
{
    Q_OBJECT
public:
    // Frame spacing and the height of the dialog for two levels (twips).
    static constexpr int FrameSpacing = 1080;
    static constexpr int BaseHeight = 1575;

    explicit frmAlarmValue_Edit(QWidget *parent = nullptr);

    // Builds the frames for the current level count and fills the boxes
    // from the window's focused row.
    void InitDialog(const frmAlarmValue &objWindow);

    double Upper(qint32 step) const;
    double Lower(qint32 step) const;
    void setUpper(qint32 step, double value);
    void setLower(qint32 step, double value);

public Q_SLOTS:
    void cmdOK_Click() override;

private:
    struct Step
    {
        QGroupBox *fraLevel;
        QLabel *lblUpper;
        QLineEdit *txtUpper;
        QLabel *lblLower;
        QLineEdit *txtLower;
    };
    void myCreateLevelFrames(qint32 lngLevelCount);
    void myAddStep();
    bool myCheckBox(QLineEdit *box);
    void myPlace(QWidget *w, int left, int top, int width, int height);
    static double myBoxValue(const QLineEdit *box);
    static void mySetBoxValue(QLineEdit *box, double value);

    QList<Step> m_steps;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
};
