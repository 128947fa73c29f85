#pragma once

// One measuring point of a sensor: its depth and the constants of the
// type's conversion formula.

#include "model/clsChangeStamp.h"

#include <QString>

#include <cstddef>

class clsSensorPart
{
public:
    // Objects of the class come and go in numbers with their sensor: their
    // memory comes from a pool of places of their size.
    static void *operator new(std::size_t size);
    static void operator delete(void *p, std::size_t size);

    qint32 Index() const { return m_index; }          // 1-based, set by the list
    void setIndex(qint32 v) { m_index = v; m_stamp.Touch(); }
    double Depth() const { return m_depth; }
    void setDepth(double v) { m_depth = v; m_stamp.Touch(); }
    // Depth at which the point is placed when values are accumulated over
    // depth: DepthMode 0 Depth, 1 Depth - Param1, 2 Depth - Param1 / 2,
    // any other mode 0.
    double DepthRuiseki() const;
    qint32 DepthMode() const { return m_depthMode; }
    void setDepthMode(qint32 v) { m_depthMode = v; m_stamp.Touch(); }
    double Coefficient() const { return m_coefficient; }
    void setCoefficient(double v) { m_coefficient = v; m_stamp.Touch(); }
    double StartJitu() const { return m_startJitu; }
    void setStartJitu(double v) { m_startJitu = v; m_stamp.Touch(); }
    qint32 StartNama() const { return m_startNama; }
    void setStartNama(qint32 v) { m_startNama = v; m_stamp.Touch(); }
    qint32 Zero() const { return m_zero; }
    void setZero(qint32 v) { m_zero = v; m_stamp.Touch(); }
    double Param1() const { return m_param1; }
    void setParam1(double v) { m_param1 = v; m_stamp.Touch(); }
    double Param2() const { return m_param2; }
    void setParam2(double v) { m_param2 = v; m_stamp.Touch(); }
    double Param3() const { return m_param3; }
    void setParam3(double v) { m_param3 = v; m_stamp.Touch(); }

    // The label of a point at this depth in lists and headers of the
    // depth-profile types: "0.00" and "m", right-aligned to five characters
    // before the "m" (1.5 -> " 1.50m", 12.34 -> "12.34m"). Never cuts
    // digits: 123.4 -> "123.40m", -12.5 -> "-12.50m".
    static QString DepthLabel(double depth);

    // Changes with every change of the point (see clsChangeStamp).
    quint64 ChangeStamp() const { return m_stamp.Value(); }

private:
    qint32 m_index = 0;
    double m_depth = 1.0;
    qint32 m_depthMode = 0;
    double m_coefficient = 1.0;
    double m_startJitu = 0;
    qint32 m_startNama = 0;
    qint32 m_zero = 0;
    double m_param1 = 0;
    double m_param2 = 0;
    double m_param3 = 0;
    clsChangeStamp m_stamp;
};
