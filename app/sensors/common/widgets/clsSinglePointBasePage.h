#pragma once

// The base page of a single-point sensor's property dialog: the group
// "基本情報" (name, memo, display colour) and, when the type has them, the
// group "オプション" with the decimals (cmbFigureNum, "1桁".."3桁", the
// stored value = position + 1, or from "0桁"; the second item at first) and the start value of
// point 1 with its display switch (a user's click warns once per opening
// while monitoring is on). A stored decimals value without an item opens
// with nothing selected and is written back unless the user picks one.
// Leaving the page checks it; a type may have it stored at once as well.
//
// A type's dialog with more options derives from it: its rows go into
// myOptionLayout() (column 0-1 of rows 0, 1 and 3 are free), its steps
// into the hooks.

#include "sensors/common/widgets/clsSensorDialogPage.h"

#include <QObject>
#include <QString>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class clsSensorPropertyDialog;

class clsSinglePointBasePage : public QObject, public clsSensorDialogPage
{
    Q_OBJECT
public:
    struct Options
    {
        bool hasOptionGroup = true;
        bool hasFigureNum = true;
        bool hasStartValue = true;
        // The decimals list runs from this many digits ("1桁", or "0桁"
        // whose value is its position) to figureNumItems digits.
        int figureNumFirst = 1;
        int figureNumItems = 3;
        // Leaving the page stores it into the working copy at once.
        bool collectOnLeave = false;
    };
    clsSinglePointBasePage(clsSensorPropertyDialog *dialog, const Options &options);

    QGroupBox *Frame() const { return m_frame; }
    // The unit text beside the start value.
    void SetStartValueUnit(const QString &unit);

    qint32 NameColor() const;
    void setNameColor(qint32 v);
    // The stored value (the item's digits); the loaded value while nothing is selected.
    qint32 FigureNum() const;
    void setFigureNum(qint32 v);
    bool IsUseStartValue() const;
    void setIsUseStartValue(bool v);
    double StartJitu() const;
    void setStartJitu(double v);

    void LoadPage(const clsSensor &objWork) override;
    bool LeavePage() override;
    bool CheckPage() override;
    void CollectPage(clsSensor &objWork) override;

public Q_SLOTS:
    void picColor_Click();
    void chkIsUseStartValue_Click();

protected:
    // Between the colour and the decimals.
    virtual void myLoadExtra(const clsSensor &objWork) { (void)objWork; }
    // Before the start value's check.
    virtual bool myCheckExtra() { return true; }
    virtual void myCollectExtra(clsSensor &objWork) { (void)objWork; }
    QGridLayout *myOptionLayout() const { return m_optionLayout; }
    QGroupBox *myOptionGroup() const { return m_fraOption; }
    clsSensorPropertyDialog *myDialog() const { return m_dialog; }

private:
    clsSensorPropertyDialog *m_dialog;
    Options m_opt;
    QGroupBox *m_frame;
    QGroupBox *m_fraOption = nullptr;
    QGridLayout *m_optionLayout = nullptr;
    QLineEdit *txtName;
    QLineEdit *txtMemo;
    QPushButton *picColor;
    QComboBox *cmbFigureNum = nullptr;
    QLineEdit *txtStartJitu = nullptr;
    QLabel *lblStartJitu_Unit = nullptr;
    QCheckBox *chkIsUseStartValue = nullptr;
    qint32 m_loadedFigureNum = 2;
    bool m_warnedStartValue = false;
};
