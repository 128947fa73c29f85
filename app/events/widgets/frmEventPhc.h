#pragma once

// The editor of a contact-output (kind 3) or warning-light (kind 4) event:
// its name, COM port, output mode and pulse width, and per page the relay
// pattern: eight relay lists on single pages, the relay cells "ON" / "OFF" /
// "---" of the sensor list on list pages (set for the selected rows through
// frmEventPhcEdit; the pattern "________" removes their items). Leaving a
// page never fails. For kind 4 the output mode and pulse width are hidden
// (their values are kept), the relays are named as lamps and buzzers, and
// a user's change of a single page's list follows the lamp rule.
//
// The device test sends the pattern at once through a short-lived driver
// on the main window's port (gGetPortCtl) with the settings on screen; it
// stores nothing, the port is always closed after it, and while it runs
// the dialog is busy: lblActive (and, for pulse output, lblActivePulse)
// shows, every control is disabled and the close box and Esc are refused.
//
// A stored port, output mode or pulse width outside its list shows the
// nearest entry and is written back unchanged unless the user changes
// that list.

#include "events/widgets/clsEventEditorFrame.h"

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class clsPatlitePhc;

class frmEventPhc : public clsEventEditorFrame
{
    Q_OBJECT
public:
    explicit frmEventPhc(QWidget *parent = nullptr);

    qint32 PortNum() const;
    void setPortNum(qint32 v);
    qint32 OutputMode() const;
    // Also sets the pulse-width list's enabled state.
    void setOutputMode(qint32 v);
    qint32 PulsWidth() const;
    void setPulsWidth(qint32 v);

    // The relay lists of the single page: "C", "O" or "_".
    QString RelayValue(qint32 n) const;
    void setRelayValue(qint32 n, const QString &v);
    QString RelayValues() const;
    void setRelayValues(const QString &v);

    // The relay cells of list row lngListIndex (1-based), relay 1..8: the
    // cell's tag.
    QString LView_RelayValue(qint32 lngListIndex, qint32 lngRelayIndex) const;
    void setLView_RelayValue(qint32 lngListIndex, qint32 lngRelayIndex, const QString &v);
    QString LView_RelayValues(qint32 lngListIndex) const;
    void setLView_RelayValues(qint32 lngListIndex, const QString &v);

    // True while a device test runs.
    bool IsBusy() const { return m_busy; }

public Q_SLOTS:
    void cmdEdit_Click();
    void cmdTest_Click(qint32 index);
    void reject() override;

protected:
    QString myCaption(const QString &strDialogMode) const override;
    qint32 myHelpId(qint32 lngAlarmMode) const override;
    void myLoadBase(const clsEventFrame &objEvent) override;
    void myStoreBase(clsEventFrame &objWork) override;
    void myLoadSingle(const clsEventItem &item) override;
    void myStoreSingle(clsEventItem &item) override;
    void myShowListRow(QTreeWidgetItem *row, const clsEventItem *item) override;
    bool myCheckPage(qint32 lngPageName) override;
    void myRefreshPayload(bool enabled) override;
    void myRefreshPageControls() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void myApplyWarningLightLayout();
    void myLayoutRelays(bool warningLight);
    void myOnUserRelayChange(qint32 k);
    // A relay cell: its text and its tag (any character but C and O: "---", "_").
    void mySetRelayCell(QTreeWidgetItem *row, qint32 relay, QChar c);
    void mySetRelayCells(QTreeWidgetItem *row, const QString &pattern);
    void mySetBusy(bool busy);
    void myRunDeviceTest(clsPatlitePhc &driver);
    void myTestFocus(qint32 index);
    qint32 myEventType() const;

    bool m_busy = false;
    std::optional<qint32> m_portKept;
    std::optional<qint32> m_modeKept;
    std::optional<qint32> m_pulseKept;

    QComboBox *cmbPortNum;
    QLabel *lblOutputMode;
    QComboBox *cmbOutputMode;
    QComboBox *cmbPulsWidth;
    QLabel *lblActive;
    QLabel *lblActivePulse;
    QLabel *lblSingleMsg;
    QLabel *lblRelay[8];
    QComboBox *cmbRelay[8];
    QLabel *lblBz1;
    QLabel *lblBz2;
    QLabel *lblLegend[6];
    QLabel *lblListLegend[6];
    QLabel *lblTips[8];
    QLabel *lblTest;
    QPushButton *cmdEdit;
    QPushButton *cmdTest[2];
    QGridLayout *m_relayGrid;
};
