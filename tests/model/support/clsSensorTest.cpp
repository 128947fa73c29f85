/*
 * Implements a sensor whose points, data types and move speeds follow a layout given at
 * construction and whose settings go to and from an INI file. Raw rows enter through AddByNama,
 * which scales them and hands the result to AddByJitu, where rows reach the buffer and the last
 * line is kept current. Values are stored without regard to the start value: CalcValue takes it
 * off for showing and ReCalcValue puts it back. The shared gDataNama and gDataJitu hold the result
 * of an analysis, so that result is read before the next text is analysed.
 */
#include "clsSensorTest.h"

#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "core/modNumberText.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsDataJitu.h"
#include "model/clsDataNama.h"
#include "model/modSensorFactory.h"

clsSensorTest::clsSensorTest() : clsSensorTest(Layout()) {}

clsSensorTest::clsSensorTest(const Layout &layout)
    : m_layout(layout), m_parts(std::make_unique<clsSensorParts>())
{
    // The points are made here because Cols counts them and loading and saving walk the ones that
    // exist; the INI file does not say how many there are.
    for (qint32 i = 0; i < layout.points; ++i)
        m_parts->Add();
    // The two move speeds exist together or not at all, so loading and saving test only the first
    // before using both.
    if (layout.moveSpeeds) {
        m_moveSpeed1 = std::make_unique<clsSensorMoveSpeed>();
        m_moveSpeed1->setUnit(QStringLiteral("d"));
        m_moveSpeed2 = std::make_unique<clsSensorMoveSpeed>();
        m_moveSpeed2->setUnit(QStringLiteral("m"));
    }
    setWebDataTypeCount(layout.dataTypes);
}

void clsSensorTest::Register(const Layout &layout)
{
    // The layout is captured by value, since the maker can run after Register has returned and the
    // caller's layout is gone.
    gRegisterSensorType(
        layout.sensorType, [layout] { return std::make_unique<clsSensorTest>(layout); }, &clsSensorTest::CopySettings);
}

void clsSensorTest::Unregister(qint32 sensorType)
{
    gUnregisterSensorType(sensorType);
}

void clsSensorTest::CopySettings(const clsSensor &objSrc, clsSensor &objDst)
{
    // The target is checked before anything is changed, so a wrong type leaves it as it was. The
    // source is read through the base interface and needs no cast.
    auto *dst = dynamic_cast<clsSensorTest *>(&objDst);
    if (!dst)
        throw KvError(QStringLiteral("型が一致しません。"));
    gCopyCommonSensorSettings(objSrc, objDst);
    objDst.setIsUseStartValue(objSrc.IsUseStartValue());
    objDst.setBaseTime(objSrc.BaseTime());
    clsSensorParts *src = objSrc.Parts();
    // The target's points are rebuilt from the source's, so it takes over their number as well,
    // and its Cols follows.
    dst->Parts()->Clear();
    for (clsSensorPart *p : *src)
        *dst->Parts()->Add() = *p;
}

bool clsSensorTest::LoadSensorParameter()
{
    // Counted before anything can fail, so failed loads count too.
    ++m_loadCount;
    try {
        // Thrown inside the try block, so a requested failure takes the same way out as a real
        // KvError: two log lines and false.
        if (m_failLoad)
            throw KvError(QStringLiteral("test failure"));
        clsIniFile ini(myIniFile());
        // Declared after ini and therefore destroyed before it, while the file object it was given
        // still exists.
        clsIniBatch batch(ini);
        ini.setSection(QStringLiteral("SensorSetting"));
        // The current value is the default, so a missing key leaves the field unchanged. For the
        // numbers below, a text that cannot be read gives the value_or fallback instead: without
        // Depth_1 the depth stays, with an unreadable Depth_1 it becomes 1.0.
        setName(ini.ReadStr(QStringLiteral("Name"), Name()));
        setMemo(ini.ReadStr(QStringLiteral("Memo"), Memo()));
        setNameColor(gTextToLong(ini.ReadStr(QStringLiteral("NameColor"), QString::number(NameColor()))).value_or(0));
        setFigureNum(gTextToLong(ini.ReadStr(QStringLiteral("FigureNum"), QString::number(FigureNum()))).value_or(0));
        setIsAutoImport(gTextToBool(ini.ReadStr(QStringLiteral("IsAutoImport"), gBoolToText(IsAutoImport()))));
        setIsUseStartValue(gTextToBool(ini.ReadStr(QStringLiteral("IsUseStartValue"), gBoolToText(IsUseStartValue()))));
        setIsWebOutput(gTextToBool(ini.ReadStr(QStringLiteral("IsWebOutput"), gBoolToText(IsWebOutput()))));
        // Unlike the other fields, a missing key gives 255 here and not the current value.
        setWebPermissionNum(gTextToLong(ini.ReadStr(QStringLiteral("WebPermission"), QStringLiteral("255"))).value_or(255));
        // An unreadable date keeps the base time as it is.
        if (auto t = gTextToDateTime(ini.ReadStr(QStringLiteral("BaseTime"), gDateTimeToText(BaseTime()))))
            setBaseTime(*t);
        for (clsSensorPart *p : *m_parts) {
            const QString n = QString::number(p->Index());
            p->setDepth(gTextToDouble(ini.ReadStr(QStringLiteral("Depth_") + n, gDoubleToText(p->Depth()))).value_or(1.0));
            p->setCoefficient(gTextToDouble(ini.ReadStr(QStringLiteral("Coefficient_") + n, gDoubleToText(p->Coefficient()))).value_or(1.0));
            p->setStartJitu(gTextToDouble(ini.ReadStr(QStringLiteral("StartJitu_") + n, gDoubleToText(p->StartJitu()))).value_or(0.0));
        }
        LoadLastLine(ini, Cols());
        if (m_moveSpeed1) {
            m_moveSpeed1->LoadParameter(ini, 1);
            m_moveSpeed2->LoadParameter(ini, 2);
        }
        return true;
    } catch (const KvError &e) {
        // Fields set before the error keep their new values; nothing is rolled back.
        gLogDebug.Add(1, QStringLiteral("clsSensorTest.LoadSensorParameter() Err = ") + e.description());
        gLogDebug.Add(1, QStringLiteral("IniFileName = ") + myIniFile());
    }
    return false;
}

bool clsSensorTest::SaveSensorParameter()
{
    ++m_saveCount;
    // Returns before the INI file is opened, so a requested failure writes nothing.
    if (m_failSave) {
        gLogDebug.Add(1, QStringLiteral("clsSensorTest.SaveSensorParameter() Err = test failure"));
        return false;
    }
    clsIniFile ini(myIniFile());
    clsIniBatch batch(ini);
    ini.setSection(QStringLiteral("SensorSetting"));
    bool ok = ini.WriteStr(QStringLiteral("Name"), Name());
    // The write stands before "&& ok" so that it runs even after an earlier one failed; with ok
    // first, the first failure would skip the remaining keys.
    ok = ini.WriteStr(QStringLiteral("Memo"), Memo()) && ok;
    ok = ini.WriteStr(QStringLiteral("NameColor"), QString::number(NameColor())) && ok;
    ok = ini.WriteStr(QStringLiteral("FigureNum"), QString::number(FigureNum())) && ok;
    ok = ini.WriteStr(QStringLiteral("IsAutoImport"), gBoolToText(IsAutoImport())) && ok;
    ok = ini.WriteStr(QStringLiteral("IsUseStartValue"), gBoolToText(IsUseStartValue())) && ok;
    ok = ini.WriteStr(QStringLiteral("IsWebOutput"), gBoolToText(IsWebOutput())) && ok;
    ok = ini.WriteStr(QStringLiteral("WebPermission"), QString::number(WebPermissionNum())) && ok;
    ok = ini.WriteStr(QStringLiteral("BaseTime"), gDateTimeToText(BaseTime())) && ok;
    for (clsSensorPart *p : *m_parts) {
        const QString n = QString::number(p->Index());
        ok = ini.WriteStr(QStringLiteral("Depth_") + n, gDoubleToText(p->Depth())) && ok;
        ok = ini.WriteStr(QStringLiteral("Coefficient_") + n, gDoubleToText(p->Coefficient())) && ok;
        ok = ini.WriteStr(QStringLiteral("StartJitu_") + n, gDoubleToText(p->StartJitu())) && ok;
    }
    ok = SaveLastLine(ini, Cols()) && ok;
    if (m_moveSpeed1) {
        ok = m_moveSpeed1->SaveParameter(ini, 1) && ok;
        ok = m_moveSpeed2->SaveParameter(ini, 2) && ok;
    }
    return batch.result() && ok;
}

QString clsSensorTest::NameWithType() const
{
    return QStringLiteral("（") + SensorTypeName() + QStringLiteral("）") + Name();
}

QString clsSensorTest::SensorPartName(qint32 lngSensorNum) const
{
    // An unknown number gives no point and so an empty name. A sensor with a single point has no
    // point name either.
    const clsSensorPart *p = m_parts->Item(lngSensorNum);
    return (p && m_layout.points > 1) ? clsSensorPart::DepthLabel(p->Depth()) : QString();
}

QString clsSensorTest::HeaderName(qint32 lngSensorNum, qint32 lngDataType, bool) const
{
    // Number 0 asks for the heading of the sensor itself, not of a value column.
    if (lngSensorNum == 0)
        return SensorTypeName() + QStringLiteral("\r\n") + Name();
    // The second line tells the columns apart: by point when the layout has several, otherwise by
    // data type. Data type 1 of a single point gives "(mm)" above "データ1".
    return QStringLiteral("(") + Unit(lngDataType) + QStringLiteral(")\r\n")
           + (m_layout.points > 1 ? SensorPartName(lngSensorNum) : DataTypeName(lngDataType));
}

QString clsSensorTest::DataTypeName(qint32 lngDataType) const
{
    return QStringLiteral("データ") + QString::number(lngDataType);
}

QString clsSensorTest::Unit(qint32 lngDataType) const
{
    return lngDataType == 1 ? QStringLiteral("mm") : QString();
}

qint32 clsSensorTest::Cols() const
{
    return m_parts->Count() * m_layout.dataTypes;
}

qint32 clsSensorTest::Col(qint32 lngSensorNum, qint32 lngDataType) const
{
    // Both numbers start at 1, and the points of one data type stand side by side. With 2 points,
    // point 1 of data type 2 is in column (2 - 1) * 2 + 1 = 3.
    return (lngDataType - 1) * m_parts->Count() + lngSensorNum;
}

QString clsSensorTest::GetLastLine(bool bIsOption) const
{
    QString text = LastLineText(Cols());
    if (!bIsOption)
        return text;
    // Works on a copy, so the stored last line keeps its values without the shift.
    clsCsvLine line(text);
    CalcValue(line);
    return line.Line();
}

void clsSensorTest::myShiftStart(clsCsvLine &line, double sign) const
{
    // Only data type 1 is shifted, and a cell that is no number, such as an empty one or a marker,
    // stays untouched. With a start value of 10 and sign -1, a stored 100 becomes 90; sign 1 turns
    // 90 back into 100.
    for (clsSensorPart *p : *m_parts) {
        const qint32 col = Col(p->Index(), 1);
        if (gDataJitu.AnalyzeText(line.ItemView(col)))
            line.setItem(col, gDoubleToText(gDataJitu.Value() + sign * p->StartJitu()));
    }
}

void clsSensorTest::CalcValue(clsCsvLine &objCsvLine) const
{
    if (IsUseStartValue())
        myShiftStart(objCsvLine, -1.0);
}

void clsSensorTest::ReCalcValue(clsCsvLine &objCsvLine) const
{
    if (IsUseStartValue())
        myShiftStart(objCsvLine, 1.0);
}

QString clsSensorTest::FormatValue(const QString &strValue) const
{
    if (gDataJitu.AnalyzeText(strValue))
        return gFormatFixed(gDataJitu.Value(), FigureNum());
    // A text that is no number comes back in gDataJitu's form and not as typed; the grid's paste
    // test gets "#ERR" for "a".
    return gDataJitu.Text();
}

void clsSensorTest::AddByNama(clsCsvLines &objCsvBuf, clsCsvLine &objAddLine, clsAlarm *objAlarm)
{
    // The result goes into a row of its own, so the raw line keeps its cells.
    clsCsvLine row;
    row.setDateTimeByText(objAddLine.DateTimeByText());
    row.setChCount(Cols());
    for (clsSensorPart *p : *m_parts) {
        const qint32 i = p->Index();
        if (gDataNama.AnalyzeText(objAddLine.ItemView(i))) {
            // The product is judged anew, because a raw value that reads well can still give one
            // that gDataJitu does not accept; its text is then stored in place of a number.
            if (gDataJitu.AnalyzeNum(gDataNama.Value() * p->Coefficient()))
                row.setItem(Col(i, 1), gDoubleToText(gDataJitu.Value()));
            else
                row.setItem(Col(i, 1), gDataJitu.Text());
        } else {
            // A raw cell without a number is passed on as gDataNama's text for it, without the
            // coefficient.
            row.setItem(Col(i, 1), gDataNama.Text());
        }
    }
    AddByJitu(objCsvBuf, row, objAlarm);
}

void clsSensorTest::AddByJitu(clsCsvLines &objCsvBuf, clsCsvLine &objAddLine, clsAlarm *)
{
    objAddLine.setChCount(Cols());
    objCsvBuf.AddSort(objAddLine);
    // A row with the same time as the last line replaces it too, while an older row goes only into
    // the buffer.
    if (objAddLine.DateTimeByText() >= LastLine().DateTimeByText())
        SetLastLine(objAddLine.Line());
}

QString clsSensorTest::GraphTypeName(qint32 lngGraphType) const
{
    return lngGraphType == 1 ? QStringLiteral("経時変化図") : QString();
}
