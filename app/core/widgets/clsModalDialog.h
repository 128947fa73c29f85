#pragma once

// The dialog side of the modal launch: OK sets IsCancel to false and hides
// the dialog; Cancel sets it to true and hides it; a close that the program
// did not request (the close box, Alt+F4, the session ending) runs Cancel
// and is refused. So a modal display always ends with the dialog hidden but
// alive, and the caller reads its results before destroying it.
//
// A dialog derives from this, connects its buttons to cmdOK_Click and
// cmdCancel_Click, and overrides them when its OK or Cancel does more (it
// then ends with the base's action). Esc runs Cancel unless the dialog
// turns that off.

#include <QDialog>
#include <QString>

class QPushButton;

class clsModalDialog : public QDialog
{
    Q_OBJECT
public:
    // isCancel: the value before either button was pressed.
    explicit clsModalDialog(QWidget *parent = nullptr, bool isCancel = false);

    bool IsCancel() const { return m_isCancel; }
    void setIsCancel(bool v) { m_isCancel = v; }

public Q_SLOTS:
    virtual void cmdOK_Click();
    virtual void cmdCancel_Click();
    // Esc.
    void reject() override;

protected:
    // "cmdOK", the default button (Enter), and "cmdCancel", connected to
    // cmdOK_Click and cmdCancel_Click (overrides included).
    QPushButton *myNewOKButton(const QString &caption = QStringLiteral("設定(&O)"));
    QPushButton *myNewCancelButton(const QString &caption = QStringLiteral("キャンセル(&C)"));
    // False: Esc does nothing of its own.
    void setEscapeCancels(bool on) { m_escapeCancels = on; }
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_isCancel;
    bool m_escapeCancels = true;
};
