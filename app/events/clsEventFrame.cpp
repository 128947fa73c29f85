/*
 * Carries out what file-based event kinds share: defaults, loading, saving and copying of three
 * parameter blocks (m_zentai, m_kobetu, m_badStatus). The alarm mode picks the layout: modes 0 and
 * 1 use item lists per sensor, mode 2 one overall item per level step plus common items. Loading
 * starts from Init, so keys that are absent leave the defaults in place. A kind joins in through
 * its item maker, its file prefix and the virtual hooks at the end; the read and write methods
 * must agree on section and key names.
 */
#include "events/clsEventFrame.h"

#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modIniKeys.h"
#include "core/modIniValue.h"
#include "core/modMain.h"
#include "core/modMyApp.h"
#include "core/modNumberText.h"
#include "events/clsEvents.h"
#include "model/clsSensors.h"

#include <QFile>

#include <vector>

namespace {

const QString kCommonSection = QStringLiteral("共通設定");

// An item list holds at most one item per sensor and level step.
constexpr qint32 kMaxListItems = clsSensors::MaxListCount * 9;

// Builds the key of a numbered list entry: 3 and "Level" give "3-Level".
QString myKey(qint32 i, const char *name)
{
    return QString::number(i) + QLatin1Char('-') + QLatin1String(name);
}

// Turns a read error into an exception, so that the catch of the loading method logs it and
// answers false.
void myThrowIfUnreadable(clsIniFile &ini)
{
    const QString why = ini.ReadError();
    if (!why.isEmpty())
        throw KvError(why);
}

} // namespace

// The current value is handed over as the default text, so a caller passes the flag's present
// state to keep it when the key is absent.
bool gEventReadFlag(const clsIniFile &ini, const QString &key, bool current)
{
    return gReadIniValue(ini, key, gIniTextToFlag, [current] { return gBoolToText(current); });
}

// The same maker serves the three blocks, so their items are of one type. The static_cast in an
// item's CopyPayload relies on this.
clsEventFrame::clsEventFrame(const clsEventItems::Maker &maker) : m_zentai(maker), m_kobetu(maker), m_badStatus(maker)
{
}

void clsEventFrame::Init(qint32 lngAlarmMode, qint32 lngAlarmLevelCount)
{
    for (clsEventParam *block : {&m_zentai, &m_kobetu, &m_badStatus}) {
        block->Common().Clear();
        block->Items().Clear();
    }
    // Only mode 2 has overall items, one for each step between levels: four alert levels give
    // items 1 to 3. The enabled flags are also set only here.
    if (lngAlarmMode == 2) {
        m_zentai.setIsEnabled(true);
        for (qint32 i = 1; i <= lngAlarmLevelCount - 1; ++i)
            myInitZentaiItem(*m_zentai.Items().Add(i, QString(), nullptr));
        m_kobetu.setIsEnabled(false);
        m_badStatus.setIsEnabled(false);
    }
    // Runs last so that a kind can change what was set above.
    myInitDefaults(lngAlarmMode, lngAlarmLevelCount);
}

// Adds missing overall items before the lists adjust themselves: going from four levels to five
// adds item 4 to the existing three. m_badStatus is left out because its list entries do not
// depend on a level.
void clsEventFrame::SyncToAlarmLevels(qint32 lngAlarmLevelCount)
{
    clsEventItems &zentai = m_zentai.Items();
    while (zentai.Count() < lngAlarmLevelCount - 1)
        myInitZentaiItem(*zentai.Add(zentai.Count() + 1, QString(), nullptr));
    zentai.SyncToAlarmLevels(lngAlarmLevelCount);
    m_kobetu.Items().SyncToAlarmLevels(lngAlarmLevelCount);
}

// The overall items are created with an empty sensor ID, so m_zentai has nothing to match against
// the sensors.
void clsEventFrame::SyncToSensors(const clsSensors &objSensors)
{
    m_kobetu.Items().SyncToSensors(objSensors);
    m_badStatus.Items().SyncToSensors(objSensors);
}

bool clsEventFrame::LoadEventParam(qint32 lngAlarmMode, qint32 lngAlarmLevelCount, const clsSensors *objSensors)
{
    Init(lngAlarmMode, lngAlarmLevelCount);
    if (!myLoadFromNewIni(lngAlarmMode, lngAlarmLevelCount, objSensors))
        return false;
    // The old shared file is tried only in mode 2 and only while the event has no file of its own.
    // Once that file exists, it alone counts.
    if (lngAlarmMode != 2 || gFileExists(IniFileName()))
        return true;
    return myLoadFromOldIni(lngAlarmLevelCount);
}

bool clsEventFrame::myLoadFromNewIni(qint32 lngAlarmMode, qint32 lngAlarmLevelCount, const clsSensors *objSensors)
{
    try {
        clsIniFile ini(IniFileName());
        clsIniBatch batch(ini);
        // Checked before the first value is read, so an unreadable file gives false instead of
        // passing for one full of defaults.
        myThrowIfUnreadable(ini);
        ini.setSection(kCommonSection);
        setName(ini.ReadStr(QStringLiteral("Name"), Name()));
        myReadCommonSettings(ini);
        if (lngAlarmMode == 0 || lngAlarmMode == 1)
            myReadSimpleBlocks(ini, lngAlarmLevelCount, objSensors);
        else if (lngAlarmMode == 2)
            myReadOverallBlocks(ini, lngAlarmLevelCount);
        return true;
    } catch (const std::exception &e) {
        gLogDebug.Add(1, ClassName() + QStringLiteral(".myLoadFromNewIni() Err = ") + gErrorDescription(e));
        return false;
    }
}

bool clsEventFrame::myLoadFromOldIni(qint32 lngAlarmLevelCount)
{
    clsIniFile ini(clsEvents::FilePath());
    // The old layout finds an event by its position, index 2 being section "EventIndex2", so the
    // index must be set before loading.
    ini.setSection(QStringLiteral("EventIndex") + QString::number(Index()));
    // No ParamCount means the old file has nothing for this event. That is no failure: the
    // defaults stay.
    if (ini.ReadStr(QStringLiteral("ParamCount"), QString()).isEmpty())
        return true;
    try {
        clsIniBatch batch(ini);
        myThrowIfUnreadable(ini);
        myReadOldLayout(ini, lngAlarmLevelCount);
        return true;
    } catch (const std::exception &e) {
        gLogDebug.Add(1, ClassName() + QStringLiteral(".myLoadFromOldIni() Err = ") + gErrorDescription(e));
        return false;
    }
}

void clsEventFrame::myReadSimpleBlocks(clsIniFile &ini, qint32 lngAlarmLevelCount, const clsSensors *objSensors)
{
    ini.setSection(QStringLiteral("Kobetu-Items"));
    myReadItemList(ini, m_kobetu, false, lngAlarmLevelCount, objSensors);
    ini.setSection(QStringLiteral("BadStatus-Items"));
    myReadItemList(ini, m_badStatus, true, lngAlarmLevelCount, objSensors);
}

// Reads the entries numbered 1 to Count from the section the caller has set. Entries that do not
// qualify are skipped, the rest are added together at the end.
void clsEventFrame::myReadItemList(clsIniFile &ini, clsEventParam &block, bool isBadStatus,
                                   qint32 lngAlarmLevelCount, const clsSensors *objSensors)
{
    const qint32 count = gReadIniValue(ini, u"Count", gIniTextToLong, u"0");
    // The count comes from the file, so it is limited before the loop. The exception makes the
    // whole load answer false.
    if (count > kMaxListItems)
        throw KvError(KvMsg::IndexOutOfRange());
    // Entries are gathered here first, so an exception in the loop leaves the block's own list as
    // it was.
    std::vector<std::unique_ptr<clsEventItem>> taken;
    for (qint32 i = 1; i <= count; ++i) {
        std::unique_ptr<clsEventItem> item = block.Items().MakeItem();
        qint32 level = 1;
        if (!isBadStatus)
            level = gReadIniValue(ini, myKey(i, "Level"), gIniTextToLong, u"1");
        item->setLevel(level);
        item->setSensorID(ini.ReadStr(myKey(i, "SensorID"), QString()));
        item->ReadPayload(ini, QString::number(i) + QLatin1Char('-'));
        // An entry needs a sensor, and its level must lie below the level count: with four levels,
        // level 3 is kept and level 4 dropped. Bad-status entries have the fixed level 1 and skip
        // the level test.
        if (item->SensorID().isEmpty() || (!isBadStatus && level >= lngAlarmLevelCount))
            continue;
        if (!myTakesListItem(*item, isBadStatus))
            continue;
        taken.push_back(std::move(item));
    }
    block.Items().AddAll(std::move(taken), objSensors);
}

// Reads into the items that Init has already created, so the level count decides how many are read
// and the stored Count is not used.
void clsEventFrame::myReadOverallBlocks(clsIniFile &ini, qint32 lngAlarmLevelCount)
{
    ini.setSection(QStringLiteral("Zentai-Items"));
    for (qint32 i = 1; i <= lngAlarmLevelCount - 1; ++i)
        if (clsEventItem *item = m_zentai.Items().Item(i))
            item->ReadPayload(ini, QString::number(i) + QLatin1Char('-'));
    ini.setSection(QStringLiteral("Kobetu-General"));
    m_kobetu.setIsEnabled(gEventReadFlag(ini, QStringLiteral("IsEnabled"), m_kobetu.IsEnabled()));
    ini.setSection(QStringLiteral("Kobetu-Common"));
    m_kobetu.Common().ReadPayload(ini, QString());
    ini.setSection(QStringLiteral("BadStatus-General"));
    m_badStatus.setIsEnabled(gEventReadFlag(ini, QStringLiteral("IsEnabled"), m_badStatus.IsEnabled()));
    ini.setSection(QStringLiteral("BadStatus-Common"));
    m_badStatus.Common().ReadPayload(ini, QString());
}

// Key suffixes tell the blocks apart in the one old section: "-2" for level step 2, "-sng" for
// m_kobetu and "-bad" for m_badStatus.
void clsEventFrame::myReadOldLayout(clsIniFile &ini, qint32 lngAlarmLevelCount)
{
    setName(ini.ReadStr(QStringLiteral("EventName"), Name()));
    myReadOldCommonSettings(ini);
    for (qint32 i = 1; i <= lngAlarmLevelCount - 1; ++i) {
        if (clsEventItem *item = m_zentai.Items().Item(i))
            item->ReadOldPayload(ini, QStringLiteral("-") + QString::number(i));
        m_zentai.setIsEnabled(true);
    }
    m_kobetu.setIsEnabled(gEventReadFlag(ini, QStringLiteral("IsEnabled-sng"), m_kobetu.IsEnabled()));
    m_kobetu.Common().ReadOldPayload(ini, QStringLiteral("-sng"));
    m_badStatus.setIsEnabled(gEventReadFlag(ini, QStringLiteral("IsEnabled-bad"), m_badStatus.IsEnabled()));
    m_badStatus.Common().ReadOldPayload(ini, QStringLiteral("-bad"));
}

bool clsEventFrame::SaveEventParam(qint32 lngAlarmMode, qint32 lngAlarmLevelCount)
{
    Q_UNUSED(lngAlarmLevelCount);
    clsIniFile ini(IniFileName());
    bool ok = true;
    {
        clsIniBatch batch(ini);
        ini.setSection(kCommonSection);
        // The write stands before "&& ok" here and below, so one failure does not keep the later
        // values from being written.
        ok = ini.WriteStr(QStringLiteral("Name"), Name()) && ok;
        ok = myWriteCommonSettings(ini) && ok;
        if (lngAlarmMode == 0 || lngAlarmMode == 1)
            ok = myWriteSimpleBlocks(ini) && ok;
        else if (lngAlarmMode == 2)
            ok = myWriteOverallBlocks(ini) && ok;
        // Has to be asked inside this scope, while the batch object still exists.
        ok = batch.result() && ok;
    }
    if (!ok)
        gLogDebug.Add(1, ClassName() + QStringLiteral(".SaveEventParam() Err = ") + KvMsg::WriteFailed() + QStringLiteral(" (")
                             + ini.FileName() + QLatin1Char(')'));
    return ok;
}

// Writes Count and then each entry under its own index. The reader walks from 1 to Count, so the
// indexes must run without gaps; entries above Count left from a longer list are not read back.
bool clsEventFrame::myWriteItemList(clsIniFile &ini, const QString &section, const clsEventParam &block,
                                    bool isBadStatus) const
{
    ini.setSection(section);
    bool ok = ini.WriteStr(QStringLiteral("Count"), QString::number(block.Items().Count()));
    for (const clsEventItem *item : block.Items()) {
        const qint32 i = item->Index();
        // Bad-status items are written with level 1, the same value the reader assumes for them.
        ok = ini.WriteStr(myKey(i, "Level"), QString::number(isBadStatus ? 1 : item->Level())) && ok;
        ok = ini.WriteStr(myKey(i, "SensorID"), item->SensorID()) && ok;
        ok = item->WritePayload(ini, QString::number(i) + QLatin1Char('-')) && ok;
    }
    return ok;
}

bool clsEventFrame::myWriteSimpleBlocks(clsIniFile &ini) const
{
    bool ok = myWriteItemList(ini, QStringLiteral("Kobetu-Items"), m_kobetu, false);
    ok = myWriteItemList(ini, QStringLiteral("BadStatus-Items"), m_badStatus, true) && ok;
    return ok;
}

// Counterpart of myReadOverallBlocks: the common items are written with an empty key prefix and
// the overall items with their index, such as "2-".
bool clsEventFrame::myWriteOverallBlocks(clsIniFile &ini) const
{
    ini.setSection(QStringLiteral("Zentai-Items"));
    bool ok = ini.WriteStr(QStringLiteral("Count"), QString::number(m_zentai.Items().Count()));
    for (const clsEventItem *item : m_zentai.Items())
        ok = item->WritePayload(ini, QString::number(item->Index()) + QLatin1Char('-')) && ok;
    ini.setSection(QStringLiteral("Kobetu-General"));
    ok = ini.WriteStr(QStringLiteral("IsEnabled"), gBoolToText(m_kobetu.IsEnabled())) && ok;
    ini.setSection(QStringLiteral("Kobetu-Common"));
    ok = m_kobetu.Common().WritePayload(ini, QString()) && ok;
    ini.setSection(QStringLiteral("BadStatus-General"));
    ok = ini.WriteStr(QStringLiteral("IsEnabled"), gBoolToText(m_badStatus.IsEnabled())) && ok;
    ini.setSection(QStringLiteral("BadStatus-Common"));
    ok = m_badStatus.Common().WritePayload(ini, QString()) && ok;
    return ok;
}

void clsEventFrame::DeleteIniFile()
{
    QFile::remove(IniFileName());
}

// The name contains the event ID, for example "event_app_ev0001.ini", so an event whose ID changes
// points to another file from then on.
QString clsEventFrame::IniFileName() const
{
    return gPathJoin(gGetDataDir(), FilePrefix() + EventID() + QStringLiteral(".ini"));
}

// Copies all but the index, so the target keeps its own place in the list. The event ID is copied,
// which makes both objects name the same file when they are of the same kind.
void clsEventFrame::CopyToMe(const clsEventFrame &objSrc)
{
    setEventType(objSrc.EventType());
    setEventID(objSrc.EventID());
    setName(objSrc.Name());
    myCopySettings(objSrc);
    m_zentai.CopyToMe(objSrc.m_zentai);
    m_kobetu.CopyToMe(objSrc.m_kobetu);
    m_badStatus.CopyToMe(objSrc.m_badStatus);
}

// Hooks for settings a kind has beyond the three blocks. A kind that adds one has to override
// reading, writing and copying together, or the value is lost on the way.
void clsEventFrame::myReadCommonSettings(clsIniFile &) {}
bool clsEventFrame::myWriteCommonSettings(clsIniFile &) const { return true; }
void clsEventFrame::myReadOldCommonSettings(clsIniFile &) {}
void clsEventFrame::myCopySettings(const clsEventFrame &) {}
// By default a list entry without a payload is not taken when loading, even if it names a sensor.
bool clsEventFrame::myTakesListItem(const clsEventItem &item, bool) const { return item.HasPayload(); }
void clsEventFrame::myInitDefaults(qint32, qint32) {}
void clsEventFrame::myInitZentaiItem(clsEventItem &) {}
