#pragma once

// The automatic-import settings: which collection programs are used, the
// data folder of each, and which sensors take part. Only sensors with a
// logger link can take part; the others are grey and cannot be ticked.
// Detail opens the detail window of the selected, ticked sensor with the
// folders as they are typed now. The sensor list takes the given widths of
// the main window's sensor list.

#include "core/SensorListWidths.h"
#include "core/widgets/clsModalDialog.h"

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class frmAutoOption : public clsModalDialog
{
    Q_OBJECT
public:
    explicit frmAutoOption(QWidget *parent = nullptr, const SensorListWidths &widths = {});

public Q_SLOTS:
    void cmdOK_Click() override;
    void cmdDetail_Click();
    void cmdHelp_Click();

private:
    struct AppRow
    {
        QCheckBox *chk;
        QLabel *lbl;
        QLineEdit *txt;
        QPushButton *cmd;
    };
    void mySetSensorList();
    void myUseChanged(const AppRow &row);
    void myBrowse(const AppRow &row);
    void cLView_ItemCheck(QTreeWidgetItem *item);
    void cLView_DblClick();
    QString myDetailFolder(const AppRow &row) const;

    SensorListWidths m_widths;
    std::array<AppRow, 4> m_apps{};   // Corvane, Halvix, Corvane2, Pemrose
    QTreeWidget *cLView;
    QPushButton *cmdDetail;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    QPushButton *cmdHelp;
};
