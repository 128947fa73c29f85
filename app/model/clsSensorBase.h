#pragma once

// The base object of every sensor type: it keeps the common data and serves
// the common members of the sensor interface (folder and file names, the
// folder on disk, identity, names, colours, display options with their
// backup, base time, web flag and masks, the last data row). A type holds
// one (or derives from it) and forwards those members to it unchanged.
//
// The type-specific members are stubs here (False, 0, "", nullptr, no
// effect), so a plain base object is never registered as a sensor.
//
// Beyond the interface the base object keeps, for the types, the stored
// last row with its "LastLine" section and the raw web masks.

#include "model/clsChangeStamp.h"
#include "model/clsCsvLine.h"
#include "model/clsSensor.h"

#include <QStringView>

#include <functional>
#include <vector>

class clsIniFile;

class clsSensorBase : public clsSensor
{
public:
    clsSensorBase();
    ~clsSensorBase() override;

    // True for a sensor ID of the form: the code of one of the sensor types
    // (gSensorTypes: PH, KS, WL, SS, RA, TP, T2, FL, W2, JK, SM, AY) and four
    // digits.
    static bool IsValidSensorID(QStringView id);

    // ---- Persistence and folder ---------------------------------------------
    bool LoadSensorParameter() override { return false; }   // stub
    [[nodiscard]] bool SaveSensorParameter() override { return false; }   // stub
    // Creates the folder and its memo file (one empty line) when the folder
    // is missing. Refuses an empty or malformed SensorID. Traps its errors:
    // False with the two debug lines.
    bool CreateDataDir() override;
    // Deletes the folder (a direct child of the data folder) with its
    // contents, following no symbolic link; a file without write permission
    // stops the deletion (what was deleted stays deleted). Refuses an empty
    // or malformed SensorID. Traps its errors: False with the two debug lines.
    bool DeleteDataDir() override;
    QString DataDir() const final;
    QString FileNameData() const override;
    QString FileNameSensorMemo() const override;
    // A file of the sensor's folder: DataDir() and the name, made at once.
    QString DataDirFile(QLatin1String name) const;

    // ---- Common fields --------------------------------------------------------
    qint32 Index() const override { return m_index; }
    void setIndex(qint32 v) override { m_index = v; m_stamp.Touch(); }
    QString SensorID() const override { return m_sensorID; }
    void setSensorID(const QString &v) override { m_sensorID = v; m_stamp.Touch(); }
    QString FolderID() const override { return m_folderID; }
    void setFolderID(const QString &v) override { m_folderID = v; m_stamp.Touch(); }
    QString Tag() const override { return m_tag; }
    void setTag(const QString &v) override { m_tag = v; m_stamp.Touch(); }
    QString Name() const override { return m_name; }
    void setName(const QString &v) override { m_name = v; m_stamp.Touch(); }
    QString Memo() const override { return m_memo; }
    void setMemo(const QString &v) override { m_memo = v; m_stamp.Touch(); }
    qint32 NameColor() const override { return m_nameColor; }
    void setNameColor(qint32 v) override { m_nameColor = v; m_stamp.Touch(); }
    qint32 FigureNum() const override { return m_figureNum; }
    void setFigureNum(qint32 v) override { m_figureNum = v; m_stamp.Touch(); }
    bool IsAutoImport() const override { return m_isAutoImport; }
    void setIsAutoImport(bool v) override { m_isAutoImport = v; m_stamp.Touch(); }
    qint16 LastTabIndex() const override { return m_lastTabIndex; }
    void setLastTabIndex(qint16 v) override { m_lastTabIndex = v; m_stamp.Touch(); }
    bool IsUseStartValue() const override { return m_isUseStartValue; }
    void setIsUseStartValue(bool v) override { m_isUseStartValue = v; m_stamp.Touch(); }
    bool IsUseRuiseki() const override { return m_isUseRuiseki; }
    void setIsUseRuiseki(bool v) override { m_isUseRuiseki = v; m_stamp.Touch(); }
    bool IsUseAltitude() const override { return m_isUseAltitude; }
    void setIsUseAltitude(bool v) override { m_isUseAltitude = v; m_stamp.Touch(); }
    void SensorOptionBackup() override;
    void SensorOptionRestore() override;
    QDateTime BaseTime() const override { return m_baseTime; }
    void setBaseTime(const QDateTime &v) override { m_baseTime = v; m_stamp.Touch(); }

    // ---- Type description and row layout (stubs, except the last line) -------
    qint32 SensorType() const override { return 0; }
    QString SensorTypeName() const override { return QString(); }
    QString NameWithType() const override { return QString(); }
    QString SensorPartName(qint32) const override { return QString(); }
    QString HeaderName(qint32, qint32, bool) const override { return QString(); }
    qint32 DataTypeCount() const override { return 0; }
    QString DataTypeName(qint32) const override { return QString(); }
    QString Unit(qint32) const override { return QString(); }
    qint32 Cols() const override { return 0; }
    qint32 Col(qint32, qint32) const override { return 0; }
    // The stored last row as it is (no display options: the base object has
    // none). A type pads it to its Cols and applies CalcValue for bIsOption,
    // see LastLineText.
    QString GetLastLine(bool bIsOption = false) const override;
    // "" resets only the date-time part to "1899/12/30 00:00".
    void SetLastLine(const QString &strTemp) override;

    // ---- Owned objects (stubs) ------------------------------------------------
    clsSensorParts *Parts() const override { return nullptr; }
    clsLinkTms *LinkTms() const override { return nullptr; }
    clsAlarmValues *AlarmValues() const override { return nullptr; }
    clsSensorMoveSpeed *MoveSpeed1() const override { return nullptr; }
    clsSensorMoveSpeed *MoveSpeed2() const override { return nullptr; }

    // ---- Value pipeline (stubs) -------------------------------------------------
    void CalcValue(clsCsvLine &) const override {}
    void ReCalcValue(clsCsvLine &) const override {}
    bool CalcValueNumberCells(qint32, qint32, qint32 &from, qint32 &to) const override
    {
        from = 1;
        to = 0;
        return true;
    }
    QString FormatValue(const QString &) const override { return QString(); }
    void AddByNama(clsCsvLines &, clsCsvLine &, clsAlarm *) override {}
    void AddByJitu(clsCsvLines &, clsCsvLine &, clsAlarm *) override {}
    void GridReCalcLine(clsDataGridModel &, qint32) override {}

    // ---- Built-in graphs (stubs) -------------------------------------------------
    qint32 GraphTypeCount() const override { return 0; }
    QString GraphTypeName(qint32) const override { return QString(); }
    qint32 GraphTypeToDataType(qint32) const override { return 0; }
    void CreateBuiltInGraph(clsGraphFrame &, qint32, bool) override {}
    bool LoadGraphDefault(clsGraphChild &, qint32) override { return false; }
    [[nodiscard]] bool SaveGraphDefault(clsGraphChild &, qint32) override { return false; }

    // ---- Web output --------------------------------------------------------------
    // The base object keeps the masks (all 255 at first) so that every type
    // serves these members the same way; a type sets the number of data-type
    // masks with setWebDataTypeCount in its constructor. A group number
    // above 30 throws KvError (gTestBit / gSetBit), the mask unchanged.
    bool IsWebOutput() const override { return m_isWebOutput; }
    void setIsWebOutput(bool v) override { m_isWebOutput = v; m_stamp.Touch(); }
    bool WebPermission(qint32 lngGroupIndex) const override;
    void setWebPermission(qint32 lngGroupIndex, bool bTemp) override;
    bool WebDataTypePermission(qint32 lngDataType, qint32 lngGroupIndex) const override;
    void setWebDataTypePermission(qint32 lngDataType, qint32 lngGroupIndex, bool bTemp) override;
    qint32 WebPermissionNum() const override { return m_webMask; }
    qint32 WebDataTypePermissionNum(qint32 lngDataType) const override;

    // ---- For the types ------------------------------------------------------------
    // The raw masks, as the type's settings read them.
    void setWebPermissionNum(qint32 mask) { m_webMask = mask; m_stamp.Touch(); }
    void setWebDataTypePermissionNum(qint32 lngDataType, qint32 mask);   // range as above
    qint32 WebDataTypeCount() const { return qint32(m_webDataTypeMasks.size()); }
    // Resizes the data-type masks to n (new ones 255, existing ones kept).
    void setWebDataTypeCount(qint32 n);

    // The stored last row (stored values, no display options).
    const clsCsvLine &LastLine() const { return m_lastLine; }
    clsCsvLine &LastLine()
    {
        m_stamp.Touch();
        return m_lastLine;
    }
    // The stored last row with exactly `cols` value cells (missing ones
    // empty), for a type's GetLastLine.
    QString LastLineText(qint32 cols) const;
    // Reads the section "LastLine" ("LastLineDateTime", default
    // "1899/12/30 00:00", and "Col_1".."Col_<cols>", default "") into the
    // last row. Leaves the current section of objIniFile at "LastLine".
    void LoadLastLine(clsIniFile &objIniFile, qint32 cols);
    // Writes the same keys; False when a key could not be written.
    [[nodiscard]] bool SaveLastLine(clsIniFile &objIniFile, qint32 cols) const;

    // The stamp of the common data: it changes with every change of it
    // (each member above that changes something touches it); a type touches
    // it in each member that changes its own settings.
    quint64 ChangeStamp() const override { return m_stamp.Value(); }
    void TouchChangeStamp() { m_stamp.Touch(); }

private:
    qint32 myCheckDataType(qint32 lngDataType) const;   // 0-based index or throws
    void myLogDirError(const char *member, const QString &description) const;
    // Runs a folder operation after checking the SensorID and the data
    // folder; traps every error into the two debug lines and False.
    bool myFolderWork(const char *member, const std::function<void()> &work) const;

    qint32 m_index = 0;
    QString m_sensorID;
    QString m_folderID;
    QString m_tag;
    QString m_name;
    QString m_memo;
    qint32 m_nameColor = 0;
    qint32 m_figureNum = 0;
    bool m_isAutoImport = false;
    qint16 m_lastTabIndex = 0;
    bool m_isUseStartValue = true;
    bool m_isUseRuiseki = false;
    bool m_isUseAltitude = false;
    bool m_savedStartValue = false;
    bool m_savedRuiseki = false;
    bool m_savedAltitude = false;
    int m_backupDepth = 0;
    QDateTime m_baseTime;
    bool m_isWebOutput = true;
    qint32 m_webMask = 255;
    std::vector<qint32> m_webDataTypeMasks;
    clsCsvLine m_lastLine;
    clsChangeStamp m_stamp;
};
