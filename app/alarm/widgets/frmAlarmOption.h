#pragma once

// The alarm settings: the alarm management mode and the list of alert
// levels. The levels are edited in a working copy; nothing outside the
// dialog changes before OK. OK with a changed mode (after the user agreed)
// puts every alarm state and every event back to its initial content; OK
// then stores mode and levels in gAlarm, fits the monitored values and the
// events to the level count and saves "alarm_status.ini", every sensor and
// the event list.

#include "alarm/clsAlarmLevels.h"
#include "core/widgets/clsModalDialog.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

class frmAlarmOption : public clsModalDialog
{
    Q_OBJECT
public:
    // Window heights (twips) without and with the level frame.
    static constexpr int ShortHeight = 3645;
    static constexpr int TallHeight = 7110;

    explicit frmAlarmOption(QWidget *parent = nullptr);

    // 0, 1 or 2 by the chosen option; setting it lays the window out.
    qint32 AlarmMode() const;
    void setAlarmMode(qint32 v);

    // The working list (the tree shows it).
    const clsAlarmLevels &WorkingLevels() const { return m_levels; }

public Q_SLOTS:
    void cmdOK_Click() override;
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdDel_Click();
    void cmdHelp_Click();

private:
    void optAlarmMode_Click(qint32 index);
    void myRefreshLevelTree();
    void mySetButtonEnabled();
    void myResetAlarmStates();
    void myItemChanged(QTreeWidgetItem *item, int column);

    clsAlarmLevels m_levels;
    QGroupBox *fraAlarmMode;
    QRadioButton *optAlarmMode[3];
    QLabel *lblAlarmMode[3];
    QLabel *Label1;
    QGroupBox *fraAlarmLevel;
    QTreeWidget *cTView;
    QPushButton *cmdAdd;
    QPushButton *cmdEdit;
    QPushButton *cmdDel;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    QPushButton *cmdHelp;
    bool m_refreshing = false;
};
