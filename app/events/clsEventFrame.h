#pragma once

// The frame that every event kind with parameter blocks builds on: the
// three blocks "Zentai", "Kobetu" and "BadStatus" of the kind's item
// class, their defaults per alarm mode, the level and sensor syncs, the
// copy, and the event's own parameter file with its layout per alarm mode
// (read in that order, nothing removed on writing):
//
//   all modes   "共通設定"          "Name", then the kind's own keys
//   modes 0, 1  "Kobetu-Items"     "Count", "<i>-Level", "<i>-SensorID", payload "<i>-..."
//               "BadStatus-Items"  the same ("-Level" written as 1, not read)
//   mode 2      "Zentai-Items"     "Count" (not read), payload "<i>-..." of level i
//               "Kobetu-General"   "IsEnabled";  "Kobetu-Common"    the common payload
//               "BadStatus-General" "IsEnabled"; "BadStatus-Common" the common payload
//
// In mode 2 an event without its own file is read from the old
// single-file layout: its section "EventIndex" + Index of "event.ini"
// when that holds "ParamCount" ("EventName", payloads with the suffixes
// "-" + i, "-sng", "-bad", "IsEnabled-sng", "IsEnabled-bad"); the next
// save of the list writes the own file.
//
// A kind derives from it, gives its item maker, class name (for the debug
// lines "<class>.myLoadFromNewIni() Err = ", "<class>.myLoadFromOldIni()
// Err = ", "<class>.SaveEventParam() Err = ") and file prefix, and may
// override the protected hooks: its own keys in "共通設定", which list items
// a load keeps, defaults of Init, and whole sections where its layout
// differs (the mail kind).

#include "events/clsEvent.h"
#include "events/clsEventParam.h"

class clsIniFile;

class clsEventFrame : public clsEvent
{
public:
    explicit clsEventFrame(const clsEventItems::Maker &maker);

    // Clears the common items and lists of the three blocks; in mode 2
    // "Zentai" is switched on with one item per level rise (Level 1 ..
    // levels - 1) and the other two switched off; modes 0 and 1 keep the
    // switches. Then the kind's defaults (myInitDefaults).
    void Init(qint32 lngAlarmMode, qint32 lngAlarmLevelCount) override;
    // Adds "Zentai" items up to levels - 1, then removes the "Zentai" and
    // "Kobetu" items of Level >= levels.
    void SyncToAlarmLevels(qint32 lngAlarmLevelCount) override;
    // The "Kobetu" and "BadStatus" lists drop items of sensors gone or
    // without monitored values.
    void SyncToSensors(const clsSensors &objSensors) override;
    // Init, then the own file; without one in mode 2 the old layout.
    bool LoadEventParam(qint32 lngAlarmMode, qint32 lngAlarmLevelCount, const clsSensors *objSensors) override;
    // The layout of the mode (another mode writes the name and the kind's
    // keys only), in one write of the file.
    [[nodiscard]] bool SaveEventParam(qint32 lngAlarmMode, qint32 lngAlarmLevelCount) override;
    void DeleteIniFile() override;
    // The data folder, FilePrefix(), EventID and ".ini".
    QString IniFileName() const override;

    clsEventParam &ZentaiParam() { return m_zentai; }
    clsEventParam &KobetuParam() { return m_kobetu; }
    clsEventParam &BadStatusParam() { return m_badStatus; }
    const clsEventParam &ZentaiParam() const { return m_zentai; }
    const clsEventParam &KobetuParam() const { return m_kobetu; }
    const clsEventParam &BadStatusParam() const { return m_badStatus; }

    // Kind, ID and name (not Index), the kind's settings, then each block
    // from the source's block of the same name. objSrc is of the same kind.
    void CopyToMe(const clsEventFrame &objSrc);

    // "clsEventApp", ... for the debug lines.
    virtual QString ClassName() const = 0;
    // "event_app_", ...
    virtual QString FilePrefix() const = 0;

protected:
    // The kind's keys in "共通設定" after "Name" (KvError for a value that
    // does not convert), and in the old layout after "EventName".
    virtual void myReadCommonSettings(clsIniFile &ini);
    [[nodiscard]] virtual bool myWriteCommonSettings(clsIniFile &ini) const;
    virtual void myReadOldCommonSettings(clsIniFile &ini);
    // The kind's own settings in CopyToMe (before the blocks).
    virtual void myCopySettings(const clsEventFrame &objSrc);
    // Whether a list item read in mode 0 or 1 is kept (its sensor is not
    // empty and, for "Kobetu", its level below the level count, are checked
    // before). By default: when it has a payload.
    virtual bool myTakesListItem(const clsEventItem &item, bool isBadStatus) const;
    // The kind's defaults after the blocks were reset by Init.
    virtual void myInitDefaults(qint32 lngAlarmMode, qint32 lngAlarmLevelCount);
    // A "Zentai" item that Init or the level sync adds (its Level set).
    virtual void myInitZentaiItem(clsEventItem &item);

    // The sections per mode; a kind whose layout differs overrides them.
    virtual void myReadSimpleBlocks(clsIniFile &ini, qint32 lngAlarmLevelCount, const clsSensors *objSensors);
    virtual void myReadOverallBlocks(clsIniFile &ini, qint32 lngAlarmLevelCount);
    [[nodiscard]] virtual bool myWriteSimpleBlocks(clsIniFile &ini) const;
    [[nodiscard]] virtual bool myWriteOverallBlocks(clsIniFile &ini) const;
    // The old layout from the event's section of "event.ini" (the section
    // already set on ini).
    virtual void myReadOldLayout(clsIniFile &ini, qint32 lngAlarmLevelCount);

    // Reads a list section ("Kobetu-Items"/"BadStatus-Items") into the
    // block's list with the taking rules.
    void myReadItemList(clsIniFile &ini, clsEventParam &block, bool isBadStatus, qint32 lngAlarmLevelCount,
                        const clsSensors *objSensors);
    [[nodiscard]] bool myWriteItemList(clsIniFile &ini, const QString &section, const clsEventParam &block, bool isBadStatus) const;

private:
    bool myLoadFromNewIni(qint32 lngAlarmMode, qint32 lngAlarmLevelCount, const clsSensors *objSensors);
    bool myLoadFromOldIni(qint32 lngAlarmLevelCount);

    clsEventParam m_zentai;
    clsEventParam m_kobetu;
    clsEventParam m_badStatus;
};

// Reads a flag as the event files store it: a number (0 False) or the
// words True/False; KvError otherwise.
bool gEventReadFlag(const clsIniFile &ini, const QString &key, bool current);
