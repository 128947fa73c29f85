#pragma once

// One logger of a collection program that lists its loggers in an XML file:
// its folder in the program's data folder is named "TM", the serial number
// and the block letter, and holds the logger's rows in "NamaData.csv".

#include <QString>

class clsXmlTerminal
{
public:
    // The logger's folder, with its separator.
    QString DataDir() const { return m_dataDir; }
    void setDataDir(const QString &v) { m_dataDir = v; }
    qint16 Index() const { return m_index; }
    void setIndex(qint32 v) { m_index = static_cast<qint16>(v); }
    QString SerialNum() const { return m_serialNum; }
    void setSerialNum(const QString &v) { m_serialNum = v; myMakeTmID(); }
    // "", "A" or "B".
    QString IsAB() const { return m_isAB; }
    void setIsAB(const QString &v) { m_isAB = v; myMakeTmID(); }
    // "TM", SerialNum, IsAB: also the logger's key in its list.
    QString TmID() const { return m_tmId; }
    QString GetDataFileName() const { return m_dataDir + QStringLiteral("NamaData.csv"); }

private:
    void myMakeTmID() { m_tmId = QStringLiteral("TM") + m_serialNum + m_isAB; }

    QString m_dataDir;
    qint16 m_index = 0;
    QString m_serialNum;
    QString m_isAB;
    QString m_tmId = QStringLiteral("TM");
};
