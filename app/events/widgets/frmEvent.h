#pragma once

// The list of alarm events (gEvents) in the order the alarm pass runs
// them: add (at most 10; the kind chooser, then the kind's editor), edit,
// delete (its parameter file goes at once), move up and down. Changes take
// effect in memory at once; closing the window in any way saves the list
// with every event's file, but only after a change.

#include "core/widgets/clsModalDialog.h"

#include <QIcon>
#include <QList>

class QTreeWidget;

class frmEvent : public clsModalDialog
{
    Q_OBJECT
public:
    static constexpr qint32 kMaxEvents = 10;

    explicit frmEvent(QWidget *parent = nullptr);

public Q_SLOTS:
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdDel_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdHelp_Click();
    // Every way of closing ends here: the save after a change.
    void cmdCancel_Click() override;

private:
    void myRefreshEventList();
    // The 1-based position of the selected row, 0 when none is selected.
    qint32 mySelectedPosition() const;
    void mySelectRow(qint32 position);

    QTreeWidget *cLView;
    QList<QIcon> cImageList;
    bool m_changed = false;
};
