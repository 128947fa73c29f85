#pragma once

// The log window: the operation log and the alarm history on two tabs, the
// newest line selected, errors and recent lines marked by colour and icon,
// with export, delete-line, clear and help on an error line. One instance
// for the whole program, opened through gShowLog.

#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;

class frmLog : public QWidget
{
    Q_OBJECT
public:
    explicit frmLog(QWidget *parent = nullptr);

    // "NORMAL" shows the operation log, anything else the alarm history;
    // the list is refilled also when that tab is already shown.
    void UpdateLog(const QString &mode);
    // False once the window has been closed (it is then being destroyed).
    bool IsLoaded() const { return m_loaded; }

    // Writes the shown log to a CP932 text file, one "time TAB text" line
    // per log line; "" or the reason it failed.
    QString ExportTo(const QString &path);

    // Item data roles of the list: the line's number (or log type), and the
    // 1-based index of the line in its log.
    static constexpr int TagRole = Qt::UserRole;
    static constexpr int LineIndexRole = Qt::UserRole + 1;

public Q_SLOTS:
    void cTab_Click();
    void cmdExport_Click();
    void cmdRemoveRow_Click();
    void cmdClear_Click();
    void cmdExit_Click();
    void cLView_DblClick(QTreeWidgetItem *item);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Tells the user when the log's file could not be written.
    void mySaved(bool saved, const QString &fileName);
    bool myIsNormalTab() const;
    void myFill();
    void myFillNormal();
    void myFillAlarm();
    void myBeginFill();
    void myEndFill();

    QTabBar *cTab;
    QFrame *fraPage;
    QTreeWidget *cLView;
    QLabel *lblMsg1;
    QLabel *lblMsg2;
    QLabel *lblMsg3;
    QPushButton *cmdExport;
    QPushButton *cmdRemoveRow;
    QPushButton *cmdClear;
    QPushButton *cmdExit;
    qint16 m_lastTab = -1;
    bool m_loaded = true;
};
