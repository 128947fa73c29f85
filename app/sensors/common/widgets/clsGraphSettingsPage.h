#pragma once

// The graph page of a property dialog, shared by every graph type of the
// dialog: title, time axis, Y scale with its checks, base lines (through
// frmBaseLine, changing the graph object at once), the grid options, the
// display size and the extraction filter (through gShowExtract, also at
// once). Two forms:
// - SinglePoint: one line, its colour in the swatch picLineColor; options
//   leave out the Y minimum, the extraction or pick the start-value box;
// - DepthSeries: the measuring points of a multi-point sensor with their
//   colours (cLViewGraphUseCh), the depth templates (time series or depth
//   profile) with the value per grid cell, and the tilt meter's last-depth
//   option (`tilt`).
// A dialog with more on the page derives from it and fills the hooks.
//
// The values being edited live in the controls; a property whose text
// does not convert throws KvError.

#include "sensors/common/widgets/clsSensorDialogPage.h"

#include <QList>
#include <QObject>
#include <QString>

#include <array>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class clsGraphChild;
class clsSensorPropertyDialog;

class clsGraphSettingsPage : public QObject, public clsSensorGraphPage
{
    Q_OBJECT
public:
    enum Kind { SinglePoint, DepthSeries };
    struct Options
    {
        Kind kind = SinglePoint;
        // DepthSeries: the tilt meter's last-depth option and "mm" values
        // (else "μｓ").
        bool tilt = false;
        // SinglePoint: the Y minimum, the extraction filter, the graph
        // template combo and the start-value box (graph 1 only).
        bool hasYScaleD = true;
        bool hasExtract = true;
        bool hasTemplate = false;
        bool hasStartValue = false;
        // The lower bound of the Y maximum's range check.
        double yScaleUMinimum = -99999;
        // DepthSeries: the unit of the values and the time series' default
        // scale (maximum, minimum, interval, sub-interval); an empty unit
        // takes the tilt meter's or the strain gauge's. Without the display
        // options there is neither the cumulative nor the start-value box.
        QString seriesUnit;
        std::array<double, 4> seriesScale{};
        bool seriesDisplayOptions = true;
    };
    clsGraphSettingsPage(clsSensorPropertyDialog *dialog, const Options &options);

    QGroupBox *Frame() const { return m_frame; }
    // "GRAPH": hides the time axis and the display size (they belong to
    // the custom graph page as a whole); their values stay.
    void HideWholePageControls();
    // The unit texts beside the four Y-scale boxes.
    void SetYScaleUnits(const QString &u, const QString &d, const QString &div1, const QString &div2);
    void SetYScaleUnit(const QString &unit) { SetYScaleUnits(unit, unit, unit, unit); }

    qint32 GraphTemplate() const;
    void setGraphTemplate(qint32 v);
    QString XTimeUnit() const;
    void setXTimeUnit(const QString &v);
    qint32 XTimeScale() const;
    void setXTimeScale(qint32 v);
    double YScaleU() const;
    void setYScaleU(double v);
    double YScaleD() const;
    void setYScaleD(double v);
    double YScaleDiv1() const;
    void setYScaleDiv1(double v);
    double YScaleDiv2() const;
    void setYScaleDiv2(double v);
    qint32 HouganMode() const;
    void setHouganMode(qint32 v);
    qint32 HouganDivX() const;
    void setHouganDivX(qint32 v);
    qint32 HouganDivY() const;
    void setHouganDivY(qint32 v);
    bool GraphIsUseStartValue() const;
    void setGraphIsUseStartValue(bool v);
    qint32 SizeW() const;
    void setSizeW(qint32 v);
    qint32 SizeH() const;
    void setSizeH(qint32 v);
    // SinglePoint: the swatch.
    qint32 LineColor() const;
    void setLineColor(qint32 v);
    // DepthSeries.
    double ValuePerHougan() const;
    void setValuePerHougan(double v);
    bool IsUseGraphCh(qint32 lngSensorNum) const;
    void setIsUseGraphCh(qint32 lngSensorNum, bool v);
    qint32 LineColor(qint32 lngSensorNum) const;
    void setLineColor(qint32 lngSensorNum, qint32 v);
    bool GraphIsUseRuiseki() const;
    void setGraphIsUseRuiseki(bool v);
    bool GraphIsUseLastDepth() const;   // tilt only
    void setGraphIsUseLastDepth(bool v);

    // The graph being shown and its type (nullptr, 0 before the first).
    clsGraphChild *CurrentGraph() const { return m_curGraph; }
    int CurrentGraphType() const { return m_curGraphType; }

    void LoadPointList(const clsSensor &objWork) override;
    void LoadGraph(clsGraphChild &objGraph, int lngGraphType) override;
    bool CheckPage() override;
    void WriteGraph(clsGraphChild &objGraph) override;

public Q_SLOTS:
    void cmbGraphTemplate_Click();
    void cmbHouganMode_Click();
    void cmbXTimeUnit_Click();
    void picLineColor_Click();
    void cmdEditLineColor_Click();
    void cmdEditLineColorAuto_Click();
    void cmdBaseLineAdd_Click();
    void cmdBaseLineEdit_Click();
    void cmdBaseLineDelete_Click();
    void cmdExtract_Click();

protected:
    // The order of the Y maximum and minimum (SinglePoint with a minimum):
    // by default the maximum must be above the minimum.
    virtual bool myCheckScaleOrder();
    // After the Y scale was loaded, before the base lines are sorted.
    virtual void myAfterScaleLoaded(clsGraphChild &objGraph, int lngGraphType)
    {
        (void)objGraph;
        (void)lngGraphType;
    }
    // Loaded first after the title, and written after it.
    virtual void myLoadTemplate(clsGraphChild &objGraph, int lngGraphType);
    virtual void myWriteTemplate(clsGraphChild &objGraph, int lngGraphType);
    // Last in the write.
    virtual void myWriteExtra(clsGraphChild &objGraph, int lngGraphType)
    {
        (void)objGraph;
        (void)lngGraphType;
    }
    // The base lines run from the top of the graph downwards.
    void mySortBaseLines();
    void myFillBaseLines();

    clsSensorPropertyDialog *myDialog() const { return m_dialog; }
    QGridLayout *myOtherLayout() const { return m_otherLayout; }
    QGroupBox *myOtherGroup() const { return m_fraOther; }
    const Options &myOptions() const { return m_opt; }
    QComboBox *myTemplateCombo() const { return cmbGraphTemplate; }
    QLabel *myTemplateLabel() const { return lblGraphTemplate; }
    QLineEdit *myYScaleUBox() const { return txtYScaleU; }
    QLineEdit *myYScaleDBox() const { return txtYScaleD; }
    bool myIsDepthSeries() const { return m_opt.kind == DepthSeries; }

private:
    void myBuild();
    void myBuildScale(QGroupBox *fraScale);
    QTreeWidgetItem *myGraphChItem(qint32 lngSensorNum) const;
    double myLastDepth() const;

    clsSensorPropertyDialog *m_dialog;
    Options m_opt;
    QGroupBox *m_frame;
    clsGraphChild *m_curGraph = nullptr;
    int m_curGraphType = 0;

    QLineEdit *txtGraphTitle;
    QLabel *lblGraphTemplate;
    QComboBox *cmbGraphTemplate;
    QComboBox *cmbXTimeUnit;
    QComboBox *cmbXTimeScale;
    QLabel *lblYScaleU;
    QLabel *lblYScaleD;
    QList<QLabel *> m_yScaleUnits;
    QLineEdit *txtYScaleU;
    QLineEdit *txtYScaleD;
    QLineEdit *txtYScaleDiv1;
    QLineEdit *txtYScaleDiv2;
    QTreeWidget *cLViewBaseLines;
    QList<QWidget *> m_baseLineControls;
    QLabel *lblHouganMode;
    QComboBox *cmbHouganMode;
    QList<QWidget *> m_houganDivControls;
    QLineEdit *txtHouganDivX;
    QLineEdit *txtHouganDivY;
    QList<QWidget *> m_valuePerHouganControls;
    QLineEdit *txtValuePerHougan = nullptr;
    QGroupBox *m_fraOther;
    QGridLayout *m_otherLayout;
    QCheckBox *chkGraphIsUseRuiseki = nullptr;
    QCheckBox *chkGraphIsUseStartValue = nullptr;
    QCheckBox *chkGraphIsUseLastDepth = nullptr;
    QPushButton *picLineColor = nullptr;
    QLineEdit *txtSizeW;
    QLineEdit *txtSizeH;
    QLabel *txtExtract = nullptr;
    QTreeWidget *cLViewGraphUseCh = nullptr;
    QList<QWidget *> m_wholePageControls;
};
