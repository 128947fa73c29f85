#pragma once

// The base page of a single-point sensor whose unit is chosen once, when
// the sensor is created: a unit list with its red note beside the
// decimals. The dialog enables the list in "NEW" only (SetChoosable);
// outside "NEW" the sensor keeps the unit code it had, also one that has
// no item (the list then shows none). The unit is never converted: the
// dialog relabels its fields through onUnitShown.

#include "sensors/common/widgets/clsSinglePointBasePage.h"

#include <QList>
#include <QStringList>

#include <functional>

class QComboBox;
class QLabel;

class clsUnitBasePage : public clsSinglePointBasePage
{
    Q_OBJECT
public:
    struct UnitChoice
    {
        const char *labelName = "lblUnit";
        const char *comboName = "cmbUnit";
        QStringList items;
        QList<qint32> codes;   // the stored code of each item
        std::function<qint32(const clsSensor &)> read;
        std::function<void(clsSensor &, qint32)> write;
    };
    clsUnitBasePage(clsSensorPropertyDialog *dialog, const Options &options, UnitChoice choice);

    // The code of the selected item; the loaded code while none is selected.
    qint32 Unit() const;
    // Selects the item of the code, none for a code without an item.
    void setUnit(qint32 v);
    void SetChoosable(bool on);
    // Relabels for the sensor's unit (the calibration and graph openings).
    void ShowUnitOf(const clsSensor &objWork);

    // The dialog's relabelling for a unit code.
    std::function<void(qint32)> onUnitShown;

protected:
    void myLoadExtra(const clsSensor &objWork) override;
    void myCollectExtra(clsSensor &objWork) override;

private:
    UnitChoice m_choice;
    QLabel *m_label;
    QComboBox *m_combo;
    qint32 m_loaded = 0;
};
