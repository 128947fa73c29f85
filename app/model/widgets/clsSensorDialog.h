#pragma once

// What every sensor type's property dialog offers its launcher: the three
// initialisations of its modes, called after it was made and before it is
// shown, and IsCancel (clsModalDialog). The dialog edits a working copy of
// the sensor and writes it back on OK (except in the graph mode).

#include "core/widgets/clsModalDialog.h"

#include <QString>

class clsDataGrid;
class clsGraphChild;
class clsSensor;

class clsSensorDialog : public clsModalDialog
{
    Q_OBJECT
public:
    using clsModalDialog::clsModalDialog;
    ~clsSensorDialog() override;

    // strDialogMode "NEW" or "EDIT"; strStartPage "PAGE_BASE", "PAGE_GRAPH"
    // followed by a graph-type number, or "".
    virtual void InitDialog(clsSensor *objSensor, const QString &strDialogMode, const QString &strStartPage) = 0;
    // The calibration mode; objFgNama is the raw-value preview grid of the
    // caller, given to the borehole tilt meter's dialog only (else nullptr).
    virtual void InitDialogForParam(clsSensor *objSensor, clsDataGrid *objFgNama) = 0;
    // The graph mode, for one graph of a custom graph.
    virtual void InitDialogForGraph(clsSensor *objSensor, clsGraphChild *objGraph) = 0;
};
