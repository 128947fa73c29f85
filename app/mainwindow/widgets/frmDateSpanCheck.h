#pragma once

// The interval check: reads the data file of every registered sensor and
// reports, per sensor, how often each interval between consecutive
// measurement times occurs. The report grows while it is written.

#include "mainwindow/clsDateSpanItems.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class clsSensor;

class frmDateSpanCheck : public QDialog
{
    Q_OBJECT

public:
    explicit frmDateSpanCheck(QWidget *parent = nullptr);

    void cmdCheck_Click();

    // The report lines of one sensor's data file (each ending in CR LF):
    // the heading, then the failure line, or the rows whose date-time part
    // is no date (numbered from 0 in the file) and one line per interval.
    static QString SensorReport(const clsSensor &sensor, clsDateSpanItems &items);

private:
    void myAppend(const QString &text);

    QPushButton *cmdCheck = nullptr;
    QPlainTextEdit *txtLog = nullptr;
    clsDateSpanItems mItems;
};
