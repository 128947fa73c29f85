#pragma once

// A small sensor type for tests of the register, the store and anything
// else that holds sensors through clsSensor before (or beside) the real
// types. It derives from the base object and implements the type members
// simply:
//   - N points (default 1) and D data types (default 1); Cols = N x D,
//     Col(p, d) = (d - 1) x N + p;
//   - raw value x -> actual value x * Coefficient of the point (data type 1;
//     the other data types stay empty);
//   - the start-value option shows data type 1 as value - StartJitu;
//   - settings in "sensor.ini": section "SensorSetting" (the common fields),
//     "LastLine", "MoveSpeed1"/"MoveSpeed2" when it has move speeds.
// It depends only on the model and core libraries.

#include "model/clsSensorBase.h"
#include "model/clsSensorMoveSpeed.h"
#include "model/clsSensorParts.h"

#include <memory>

// What a test sensor looks like.
struct clsSensorTestLayout
{
    qint32 sensorType = 99;
    QString typeName = QStringLiteral("テスト計");
    qint32 points = 1;
    qint32 dataTypes = 1;
    bool moveSpeeds = false;
};

class clsSensorTest : public clsSensorBase
{
public:
    using Layout = clsSensorTestLayout;

    clsSensorTest();
    explicit clsSensorTest(const Layout &layout);

    // Registers the type under layout.sensorType with the sensor factory
    // (maker and settings copy); Unregister forgets it again.
    static void Register(const Layout &layout = Layout());
    static void Unregister(qint32 sensorType = 99);

    // How many times LoadSensorParameter / SaveSensorParameter ran, and a
    // switch that makes the next calls fail (for callers' error paths).
    int LoadCount() const { return m_loadCount; }
    int SaveCount() const { return m_saveCount; }
    void setFailLoad(bool v) { m_failLoad = v; }
    void setFailSave(bool v) { m_failSave = v; }

    bool LoadSensorParameter() override;
    bool SaveSensorParameter() override;

    qint32 SensorType() const override { return m_layout.sensorType; }
    QString SensorTypeName() const override { return m_layout.typeName; }
    QString NameWithType() const override;
    QString SensorPartName(qint32 lngSensorNum) const override;
    QString HeaderName(qint32 lngSensorNum, qint32 lngDataType, bool bDisableOption) const override;
    qint32 DataTypeCount() const override { return m_layout.dataTypes; }
    QString DataTypeName(qint32 lngDataType) const override;
    QString Unit(qint32 lngDataType) const override;
    qint32 Cols() const override;
    qint32 Col(qint32 lngSensorNum, qint32 lngDataType) const override;
    QString GetLastLine(bool bIsOption = false) const override;

    clsSensorParts *Parts() const override { return m_parts.get(); }
    clsSensorMoveSpeed *MoveSpeed1() const override { return m_moveSpeed1.get(); }
    clsSensorMoveSpeed *MoveSpeed2() const override { return m_moveSpeed2.get(); }

    void CalcValue(clsCsvLine &objCsvLine) const override;
    void ReCalcValue(clsCsvLine &objCsvLine) const override;
    QString FormatValue(const QString &strValue) const override;
    void AddByNama(clsCsvLines &objCsvBuf, clsCsvLine &objAddLine, clsAlarm *objAlarm) override;
    void AddByJitu(clsCsvLines &objCsvBuf, clsCsvLine &objAddLine, clsAlarm *objAlarm) override;

    qint32 GraphTypeCount() const override { return 1; }
    QString GraphTypeName(qint32 lngGraphType) const override;
    qint32 GraphTypeToDataType(qint32 lngGraphType) const override { return lngGraphType == 1 ? 1 : 0; }

    // The settings copy registered with the factory.
    static void CopySettings(const clsSensor &objSrc, clsSensor &objDst);

private:
    void myShiftStart(clsCsvLine &line, double sign) const;
    QString myIniFile() const { return DataDir() + QStringLiteral("sensor.ini"); }

    Layout m_layout;
    std::unique_ptr<clsSensorParts> m_parts;
    std::unique_ptr<clsSensorMoveSpeed> m_moveSpeed1;
    std::unique_ptr<clsSensorMoveSpeed> m_moveSpeed2;
    int m_loadCount = 0;
    int m_saveCount = 0;
    bool m_failLoad = false;
    bool m_failSave = false;
};
