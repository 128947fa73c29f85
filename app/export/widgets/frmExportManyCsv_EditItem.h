#pragma once

// The editor of one output file: its name and its sensors with their data
// types and interval filters, on a private copy of the item. The caller
// appends GetItem (a new file) or copies it back (an edit) after OK; Cancel
// leaves the caller's settings untouched. Data is added and filters are
// changed through the picker.

#include "core/widgets/clsModalDialog.h"

#include <memory>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class clsExportChild;
class clsExportItem;
class clsExportType;
class frmExportManyCsv_SelectSensor;

class frmExportManyCsv_EditItem : public clsModalDialog
{
    Q_OBJECT
public:
    explicit frmExportManyCsv_EditItem(QWidget *parent = nullptr);
    ~frmExportManyCsv_EditItem() override;

    // A new file when item is null, else the editing of a copy of it.
    void InitDialog(const clsExportItem *item, bool isUseSensorOption);
    clsExportItem *GetItem() const { return m_item.get(); }
    // The working item, handed over (the dialog then has a new empty one).
    std::unique_ptr<clsExportItem> TakeItem();
    clsExportChild *GetChildObject(qint32 row) const;
    clsExportType *GetDataTypeObject(qint32 row) const;

public Q_SLOTS:
    void cmdOK_Click() override;
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdDel_Click();
    void cmdSortUp_Click();
    void cmdSortDown_Click();

protected:
    // withZelColumn: the list shows each type's ZEL sensor type.
    frmExportManyCsv_EditItem(QWidget *parent, bool withZelColumn);
    // The extension of the file names ("csv").
    virtual QString myExtension() const { return QStringLiteral("csv"); }
    virtual std::unique_ptr<frmExportManyCsv_SelectSensor> myNewPicker();
    // After a picked row's type was added, before its filter is written.
    virtual void myAfterAdd(frmExportManyCsv_SelectSensor &picker, qint32 row, clsExportType &type);
    // After the picker's OK on an entry, before its filter is written.
    virtual void myAfterEdit(frmExportManyCsv_SelectSensor &picker, clsExportChild &child, clsExportType &type);

private:
    void myRefreshList(int mode);

    QLineEdit *txtFileName;
    QTreeWidget *cLView;
    QPushButton *cmdAdd;
    std::unique_ptr<clsExportItem> m_item;
    bool m_isUseSensorOption = true;
    bool m_withZelColumn = false;
};
