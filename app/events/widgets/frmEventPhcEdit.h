#pragma once

// One relay pattern of a contact-output or warning-light event: for each
// of the eight relays "---" (unchanged), "ON" or "OFF". For the warning
// light (any kind but 3) the captions and the layout name lamps and
// buzzers, and a lamp's steady and flashing relays are never set together:
// a change that would set both (by the user or by RelayValue) shows the
// lamp message and puts the changed relay back to "---". The dialog does
// not change the event.

#include "core/widgets/clsModalDialog.h"

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class clsEventPhc;

class frmEventPhcEdit : public clsModalDialog
{
    Q_OBJECT
public:
    explicit frmEventPhcEdit(QWidget *parent = nullptr);

    // Takes the event's kind: captions and, for kind 4, the layout.
    void InitDialog(const clsEventPhc *objEvent);
    // Relay k (1..8): "C", "O" or "_"; setting any other text selects "---".
    QString RelayValue(qint32 k) const;
    void setRelayValue(qint32 k, const QString &v);
    // Always eight characters; setting takes relay k from character k
    // ("---" past the end).
    QString RelayValues() const;
    void setRelayValues(const QString &v);

private:
    void myLayoutRelays(bool warningLight);
    void myOnRelayChanged(qint32 k);

    qint32 m_eventType = 3;
    bool m_resetting = false;
    QGroupBox *fraMain;
    QGridLayout *m_grid;
    QLabel *lblMsg[7];
    QLabel *lblRelay[8];
    QComboBox *cmbRelay[8];
    QLabel *lblBz1;
    QLabel *lblBz2;
};
