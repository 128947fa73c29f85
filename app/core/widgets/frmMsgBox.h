#pragma once

// The system's own message box: the fixed heading, the message, and either
// one OK button (button set 0) or a Yes and a No button. Opened through
// gShowMsgBox; the close box runs No and keeps the box alive, Esc does
// nothing.

#include "core/widgets/clsModalDialog.h"

class QLabel;
class QPushButton;

class frmMsgBox : public clsModalDialog
{
    Q_OBJECT
public:
    explicit frmMsgBox(QWidget *parent = nullptr);

    // strMsg: the message; lngBtn: 0 one OK button, otherwise Yes and No;
    // intDefault: 1 focuses the first button, anything else the second.
    void InitDlg(const QString &strMsg, qint32 lngBtn, qint16 intDefault);
    // IsCancel: true when the second button (or the close box) ended it.

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *lblTitle;
    QLabel *lblMsg;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    bool m_focusFirst = true;
};
