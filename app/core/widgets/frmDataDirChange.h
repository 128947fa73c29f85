#pragma once

// The confirmation of a data-folder change, which takes effect at the next
// start. The dialog itself changes nothing.

#include <QDialog>

class QLabel;
class QPushButton;

class frmDataDirChange : public QDialog
{
    Q_OBJECT
public:
    explicit frmDataDirChange(QWidget *parent = nullptr);

    bool IsCancel() const { return m_isCancel; }
    void setIsCancel(bool v) { m_isCancel = v; }

public Q_SLOTS:
    void cmdOK_Click();
    void cmdCancel_Click();
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *lblDataDir;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    bool m_isCancel = false;
};
