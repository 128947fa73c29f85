#pragma once

// One output file of an export: its file name (no folder), its TALVEN kind
// and its sensors in column order. The value columns of the file run child
// by child, within a child data type by data type, within a data type point
// by point.

#include "export/clsExportChilds.h"
#include "export/clsTalvenSensor.h"

#include <QString>

class clsExportItem
{
public:
    qint16 Index() const { return m_index; }
    void setIndex(qint16 v) { m_index = v; }
    QString FileName() const { return m_fileName; }
    // The name with the extension (given without its dot) applied: kept
    // when it already ends in "." + extension, the ending's case mended
    // when it does so but for case, else "." + extension appended. An
    // empty extension stores the name unchanged.
    void SetFileName(const QString &name, const QString &extension);
    clsTalvenSensor &Talven() { return m_talven; }
    const clsTalvenSensor &Talven() const { return m_talven; }
    clsExportChilds &Childs() { return m_childs; }
    const clsExportChilds &Childs() const { return m_childs; }

    // The destination takes this item's file name and copies of its
    // children with their data types, ZEL codes and thinning filters; its
    // TALVEN settings stay.
    void Copy(clsExportItem &destination) const;
    // True when a sensor of the item has more than one measuring point.
    bool CheckPluralSensorExists() const;
    qint32 CalcCols() const;
    // The 1-based value column where the child's columns begin (1 + the
    // total for a child that is not in the item).
    qint32 CalcStartCols(const clsExportChild &child) const;

private:
    qint16 m_index = 0;
    QString m_fileName;
    clsTalvenSensor m_talven;
    clsExportChilds m_childs;
};
