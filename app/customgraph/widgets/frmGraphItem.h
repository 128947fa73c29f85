#pragma once

// The custom graph dialog: creates a custom graph in a custom-graph folder
// ("カスタムグラフの新規作成") or edits one ("カスタムグラフのプロパティ"):
// name and memo, the page's size on the screen, its time axis, the two
// columns and up to six graphs of sensors with their heights. It works on a
// page of its own; nothing reaches the data folder or the shown page
// before 設定(&O), and Cancel drops every change (a new custom graph leaves
// the register again). Opened through gShowGraphItem, which hands the
// folder and the custom graph ID over in gDlgArgs (Arg1, Arg2; an empty ID
// is a new custom graph) and gives DlgReturn.

#include "core/widgets/clsModalDialog.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <memory>

class clsSaveReport;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class clsGraphChild;
class clsGraphFrame;
class clsGraphItem;

class frmGraphItem : public clsModalDialog
{
    Q_OBJECT
public:
    static constexpr qint32 MaxChildCount = 6;

    explicit frmGraphItem(QWidget *parent = nullptr);
    ~frmGraphItem() override;

    // 0 cancelled or closed, 1 saved, 2 saved with a new custom graph or a
    // changed graph list (a graph added, deleted or moved).
    qint32 DlgReturn() const { return m_dlgReturn; }

    // The controls as values. A text that is no whole number gives 0.
    qint32 SizeW() const;
    void setSizeW(qint32 v);
    qint32 SizeH() const;
    void setSizeH(qint32 v);
    // The span's item data; a span the unit does not offer selects the first.
    qint32 XTimeScale() const;
    void setXTimeScale(qint32 v);
    // "n", "h", "d", "m" or "yyyy"; another text leaves the selection.
    QString XTimeUnit() const;
    void setXTimeUnit(const QString &v);
    // The selected option, 0 when none is.
    qint32 XTimeOption() const;
    void setXTimeOption(qint32 v);
    // "L" for the first entry, else "R"; another text leaves the selection.
    QString BaseMode() const;
    void setBaseMode(const QString &v);
    // The fields' date at their full hour, a day past its month's end
    // carried into the next month; an invalid QDateTime when the fields
    // form no date. The setter drops the minutes.
    QDateTime BaseTime() const;
    void setBaseTime(const QDateTime &v);
    bool Is2Col() const;
    void setIs2Col(bool v);
    qint32 IndexFor2Col() const;
    void setIndexFor2Col(qint32 v);

public Q_SLOTS:
    void cmdOK_Click() override;
    void cmdCancel_Click() override;
    void cmdHelp_Click();
    void cmdAdd_Click();
    void cmdProperty_Click();
    void cmdDel_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdGraphHeight_Click();

private:
    void myBuildControls();
    void myLoad();
    void myInitBaseModeCombo();
    void myRefreshChildList();
    void mySetBaseTimeEnabled();
    void cmbXTimeUnit_Click();
    void chkIs2Col_Click();
    void cLView_DblClick();
    // The 1-based position of the selected row, 0 when none is.
    qint32 mySelectedPosition() const;
    void myFocusList();
    // Heights of each column scaled to a sum of 100 when they exceed it.
    void myNormalizeHeights(bool bIs2Col, qint32 lngIndexFor2Col);
    bool myCheckIndexFor2Col();
    bool myCheckInput();
    bool myCheckField(QLineEdit *text, const QString &message);
    // The list, the item's settings and its page; failures go to the report.
    void mySave(clsSaveReport &report);

    QGroupBox *Frame1;
    QLineEdit *txtName;
    QLineEdit *txtMemo;
    QGroupBox *Frame3;
    QLineEdit *txtSizeW;
    QLineEdit *txtSizeH;
    QGroupBox *Frame2;
    QLabel *lblXTimeScale;
    QComboBox *cmbXTimeUnit;
    QComboBox *cmbXTimeScale;
    std::array<QRadioButton *, 3> optXTimeOption{};
    QButtonGroup *m_optionGroup;
    QComboBox *cmbBaseMode;
    QLineEdit *txtBaseYear;
    QLabel *lblBaseYear;
    QLineEdit *txtBaseMonth;
    QLabel *lblBaseMonth;
    QLineEdit *txtBaseDay;
    QLabel *lblBaseDay;
    QLineEdit *txtBaseHour;
    QLabel *lblBaseHour;
    QGroupBox *fraGraphSelect;
    QTreeWidget *cLView;
    QPushButton *cmdAdd;
    QPushButton *cmdProperty;
    QPushButton *cmdDel;
    QPushButton *cmdUp;
    QPushButton *cmdDown;
    QCheckBox *chkIs2Col;
    QLineEdit *txtIndexFor2Col;
    QLabel *lblIndexFor2Col;
    QPushButton *cmdGraphHeight;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    QPushButton *cmdHelp;

    QString m_graphItemId;
    bool m_isNew = false;
    clsGraphItem *m_item = nullptr;
    std::unique_ptr<clsGraphFrame> m_page;
    bool m_childListChanged = false;
    bool m_saved = false;
    bool m_saveTried = false;
    qint32 m_dlgReturn = 0;
    QString m_oldName;
    QString m_oldMemo;
};
