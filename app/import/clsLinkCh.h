#pragma once

// One channel mapping of a logger link: which logger channel feeds which
// measuring point of the sensor. The serial, block letter and file name are
// filled only in the flattened list of all links of a sensor.

#include "model/clsChangeStamp.h"

#include <QString>

#include <cstddef>

class clsLinkCh
{
public:
    // Objects of the class come and go in numbers with their sensor: their
    // memory comes from a pool of places of their size.
    static void *operator new(std::size_t size);
    static void operator delete(void *p, std::size_t size);

    qint16 Index() const { return m_index; }
    void setIndex(qint16 v) { m_index = v; m_stamp.Touch(); }

    // Held in 16 bits; a value outside -32768..32767 throws KvError and the
    // field keeps its value.
    qint32 LinkSensNum() const { return m_linkSensNum; }
    void setLinkSensNum(qint32 v);
    qint32 LinkChNum() const { return m_linkChNum; }
    void setLinkChNum(qint32 v);

    QString LinkSerialNum() const { return m_linkSerialNum; }
    void setLinkSerialNum(const QString &v) { m_linkSerialNum = v; m_stamp.Touch(); }
    QString LinkIsAB() const { return m_linkIsAB; }
    void setLinkIsAB(const QString &v) { m_linkIsAB = v; m_stamp.Touch(); }
    QString LinkFileName() const { return m_linkFileName; }
    void setLinkFileName(const QString &v) { m_linkFileName = v; m_stamp.Touch(); }

    // Changes with every change of the mapping (see clsChangeStamp).
    quint64 ChangeStamp() const { return m_stamp.Value(); }

private:
    qint16 m_index = 0;
    qint16 m_linkSensNum = 0;
    qint16 m_linkChNum = 1;
    QString m_linkSerialNum;
    QString m_linkIsAB;
    QString m_linkFileName;
    clsChangeStamp m_stamp;
};
