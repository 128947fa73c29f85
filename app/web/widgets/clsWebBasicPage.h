#pragma once

// The page "基本設定" of the web settings: the data-delay notice (the box
// chkIsUseDelayNotice and the minutes txtDelayNoticeTime, 1 to 9999, checked
// on OK whether the notice is on or not), the viewer's title txtWebTitle
// (Enter makes a new line there, not OK) and, in the in-house debug mode
// only, the output folder txtWebDir, which OK offers to create when it is
// missing.

#include "web/widgets/clsWebOptionPage.h"

#include <QObject>
#include <QString>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class clsWebOptionHost;

class clsWebBasicPage : public QObject, public clsWebOptionPage
{
    Q_OBJECT
public:
    // isDebugMode: the in-house debug mode, which shows the output folder.
    clsWebBasicPage(QWidget *dialog, clsWebOptionHost *host, bool isDebugMode);

    QFrame *Frame() const override { return m_frame; }

    bool IsUseDelayNotice() const;
    // Also refreshes the enabled states of the delay controls, changed or not.
    void setIsUseDelayNotice(bool v);
    qint16 DelayNoticeTime() const;
    void setDelayNoticeTime(qint16 v);

    void LoadPage() override;
    // The minutes, then (debug mode) the output folder.
    bool CheckPage() override;
    void StorePage(clsSaveReport &report) override;

Q_SIGNALS:
    // The title field got (true) or lost the focus: while it has it, Enter
    // belongs to the field and not to OK.
    void TitleFocusChanged(bool focused);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void myShowSettings();
    void myStoreSettings();
    bool myCheckDelayNoticeTime();
    bool myCheckWebDir(const QString &strDir);
    void chkIsUseDelayNotice_Click();
    void cmdBrowse_Click();
    void myInfo(const QString &text);

    QWidget *m_dialog;
    clsWebOptionHost *m_host;
    bool m_isDebugMode;
    QFrame *m_frame;
    QCheckBox *chkIsUseDelayNotice = nullptr;
    QLabel *lblDelayNotice1 = nullptr;
    QLabel *lblDelayNotice2 = nullptr;
    QLabel *lblDelayNotice3 = nullptr;
    QLineEdit *txtDelayNoticeTime = nullptr;
    QPlainTextEdit *txtWebTitle = nullptr;
    QGroupBox *fraWebDir = nullptr;
    QLineEdit *txtWebDir = nullptr;
};
