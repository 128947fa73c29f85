#pragma once

// The frame of the property dialogs of multi-point sensors, whose points lie
// at depths in a borehole: the base page's "基本情報" (name, memo, name
// colour) and the depth table cFGrid with its in-place editor txtEdit, the
// depth editor button and the note under the table; the depth setting of a
// new sensor, fixed once after a confirmation when the base page is left
// (or silently on OK), after which the other pages are filled; and the
// calibration list cLViewParam with its bulk edits through frmSensor_Edit.
//
// A dialog may give the depth table one more column (values typed in place
// like the depths, checked by myCheckExtraCell) and put its own controls in
// the depth frame (rows 0-3 and 7 onwards of myDepthLayout(); the depth
// button sits in row 4 column 0, the table in row 5, the note in row 6).
//
// The values being edited live in the controls only; a property whose text
// does not convert, or a point beyond the rows, throws KvError.

#include "sensors/common/widgets/clsSensorPropertyDialog.h"

#include <QList>

class QGridLayout;
class QLabel;
class QLineEdit;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

class clsDepthPointDialog : public clsSensorPropertyDialog
{
    Q_OBJECT
public:
    // The columns of the calibration list after "番号" and "深度".
    enum ParamColumn { ParamCoefficient, ParamZero, ParamSpan };

    qint32 SensorCount() const;
    void setSensorCount(qint32 v);
    double SensorDepth(qint32 lngSensorNum) const;
    void setSensorDepth(qint32 lngSensorNum, double v);
    qint32 NameColor() const;
    void setNameColor(qint32 v);

public Q_SLOTS:
    void picColor_Click();
    void cmdSensorDepthSet_Click();

protected:
    // depthFrameCaption: the caption of the frame of the depth table;
    // extraColumn: the title of a third column of the table, or empty.
    clsDepthPointDialog(QWidget *parent, qint32 lngSensorType, const QString &strTypeCaption,
                        const QString &depthFrameCaption, const QString &extraColumn);
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The base page (the first page to add) and the calibration list, on
    // the page that holds it, with these columns.
    QGroupBox *myBuildBasePage();
    QTreeWidget *myBuildParamList(QWidget *parent, const QList<ParamColumn> &columns);
    QGridLayout *myDepthLayout() const { return m_depthLayout; }
    QTableWidget *myDepthTable() const { return cFGrid; }

    // The steps of the base page; a dialog with more on it calls these first.
    void myLoadBasePage(const clsSensor &objReal) override;
    virtual void myCollectBasePage(clsSensor &objWork);
    void myLoadPointsOnly(const clsSensor &objReal) override;
    void myFixDepthSetting() override;
    void myBeforeApplySettings() override;

    // The third column of the depth table: its text, the check of a typed
    // value (a message, or empty when it is good) and storing a typed value.
    QString myExtraCell(qint32 lngSensorNum) const;
    void mySetExtraCell(qint32 lngSensorNum, const QString &text);
    virtual QString myCheckExtraCell(const QString &text) const
    {
        (void)text;
        return QString();
    }
    virtual void myStoreExtraCell(qint32 lngSensorNum, double v) { (void)lngSensorNum, (void)v; }
    // After the depth editor rebuilt the table.
    virtual void myAfterDepthEditor() {}

    // The calibration list: a column's value of a point, its loading from
    // and storing into the points, and the bulk edit of the selected rows
    // through frmSensor_Edit.
    double myParamValue(qint32 lngSensorNum, ParamColumn column) const;
    void mySetParamValue(qint32 lngSensorNum, ParamColumn column, double v);
    void myLoadParamList(const clsSensor &objWork);
    void myCollectParamList(clsSensor &objWork);
    void myBulkEditParam(ParamColumn column);
    QTreeWidget *myParamList() const { return cLViewParam; }
    // The grid row (1-based) of a point; throws beyond the rows.
    void myCheckRow(qint32 lngSensorNum) const;

    QLineEdit *txtName;
    QLineEdit *txtMemo;

private:
    class BasePage;

    // Leaving the base page: False when the user declined the confirmation.
    bool myLeaveBasePage();
    void myApplyDepthSetting();
    void myOpenCellEditor();
    void myCloseCellEditor();
    void myCommitCellEditor();
    void mySetDefaultButtons(bool okDefault, bool cancelEsc);
    QTreeWidgetItem *myParamItem(qint32 lngSensorNum) const;
    int myParamColumnIndex(ParamColumn column) const;

    QString m_depthFrameCaption;
    QString m_extraColumn;
    bool m_cellEditorClosing = false;
    QList<ParamColumn> m_paramColumns;

    class QPushButton *picColor;
    class QPushButton *cmdSensorDepthSet;
    QGridLayout *m_depthLayout = nullptr;
    QTableWidget *cFGrid;
    QLabel *lblDepthMsg;
    QLineEdit *txtEdit;
    QTreeWidget *cLViewParam = nullptr;
};
