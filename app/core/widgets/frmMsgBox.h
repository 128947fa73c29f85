#pragma once

// The system's own message box: the fixed heading, the message, and either
// one OK button (button set 0) or a Yes and a No button. Opened through
// gShowMsgBox; the close box runs No and keeps the box alive, Esc does
// nothing.

#include <QDialog>

class QLabel;
class QPushButton;

class frmMsgBox : public QDialog
{
    Q_OBJECT
public:
    explicit frmMsgBox(QWidget *parent = nullptr);

    // strMsg: the message; lngBtn: 0 one OK button, otherwise Yes and No;
    // intDefault: 1 focuses the first button, anything else the second.
    void InitDlg(const QString &strMsg, qint32 lngBtn, qint16 intDefault);
    // True when the second button ended the dialog.
    bool IsCancel() const { return m_isCancel; }

public Q_SLOTS:
    void cmdOK_Click();
    void cmdCancel_Click();
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QLabel *lblTitle;
    QLabel *lblMsg;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    bool m_isCancel = false;
    bool m_focusFirst = true;
};
