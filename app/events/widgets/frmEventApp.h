#pragma once

// The editor of a program-start event (kind 1): its name and, per page of
// the alarm mode, the program to start: the path box txtPath on single
// pages (checked for at most 1000 half-width units when the page is on or
// has no switch), the sensor list's "実行パス" column on list pages, set for
// the selected rows through frmEventAppEdit. A test run starts the path
// given at once, detached and without a shell, as the event runner does.

#include "events/widgets/clsEventEditorFrame.h"

class QLabel;
class QLineEdit;
class QPushButton;

class frmEventApp : public clsEventEditorFrame
{
    Q_OBJECT
public:
    static constexpr qint32 kMaxPath = 1000;
    static const QString kProgramFilter;

    explicit frmEventApp(QWidget *parent = nullptr);

    QString Path() const;
    void setPath(const QString &v);
    // Column 3 of a row (1-based): "" for a cell holding a single blank;
    // setting "" writes the blank.
    QString LView_Path(qint32 lngListIndex) const;
    void setLView_Path(qint32 lngListIndex, const QString &v);

public Q_SLOTS:
    void cmdBrowse_Click();
    void cmdEdit_Click();
    // 0 the single page's button, 1 the list page's.
    void cmdTest_Click(qint32 index);

protected:
    QString myCaption(const QString &strDialogMode) const override;
    qint32 myHelpId(qint32 lngAlarmMode) const override;
    void myLoadSingle(const clsEventItem &item) override;
    void myStoreSingle(clsEventItem &item) override;
    void myShowListRow(QTreeWidgetItem *row, const clsEventItem *item) override;
    bool myCheckSingle() override;
    void myRefreshPayload(bool enabled) override;

private:
    void myTestFocus(qint32 index);

    QLabel *lblPath;
    QLineEdit *txtPath;
    QPushButton *cmdBrowse;
    QPushButton *cmdTest[2];
    QPushButton *cmdEdit;
};
