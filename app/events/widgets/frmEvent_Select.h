#pragma once

// The kind chooser of a new event: one row per kind with its icon, the
// PATLITE kinds only while web-service mode is off, row 2 (mail) selected
// at the start. EventType is the kind of the selected row (0 when none is);
// Next with no row selected does nothing.

#include "core/widgets/clsModalDialog.h"

#include <QIcon>
#include <QList>

class QTreeWidget;
class QPushButton;

class frmEvent_Select : public clsModalDialog
{
    Q_OBJECT
public:
    explicit frmEvent_Select(QWidget *parent = nullptr);

    // The kind icons (1..4 in order) and the rows.
    void InitDialog(const QList<QIcon> &objImageList);
    qint32 EventType() const;
    void setEventType(qint32 v);

public Q_SLOTS:
    void cmdOK_Click() override;

private:
    QTreeWidget *cLView;
    QPushButton *cmdNext;
    QPushButton *cmdCancel;
};
