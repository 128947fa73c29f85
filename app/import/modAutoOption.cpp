/*
 * Moves the automatic import's settings between gAutoImportOption and one section of gIniFile. A
 * table of key names runs parallel to the Programs array, and both directions walk the two by the
 * same index, so a program's position is what ties it to its keys. Each direction runs inside
 * gTrapSettings, which is handed False as the result for a trapped error. The auto mode travels
 * with these settings but lives in the main window, or in a local flag without one.
 */
#include "import/modAutoOption.h"

#include "core/clsIniFile.h"
#include "core/clsMainWindowHost.h"
#include "core/modDateText.h"
#include "core/modNumberText.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modIniValue.h"
#include "core/modIniKeys.h"

#include <QStringView>

#include <iterator>
#include <tuple>

AutoImportOption gAutoImportOption;

namespace {

// The auto mode while no main window is bound.
bool s_autoMode = false;

const QString kSecAuto = QStringLiteral("自動取込設定");

// The keys of one program and the folder under the home folder that is
// its default.
struct ProgramKeys
{
    QStringView use;
    QStringView dir;
    QStringView lastUpdate;
    QStringView home;
};
// Row i serves Programs[i]: moving a row here without moving the program would read one program's
// folder and stamp into another.
const ProgramKeys kProgramKeys[] = {
    {u"IsCorvaneUse", u"CorvaneDir", u"CorvaneLastUpdate", u"Corvane"},
    {u"IsHalvixUse", u"HalvixDir", u"HalvixLastUpdate", u"Halvix"},
    {u"IsCvn2Use", u"Cvn2Dir", u"Cvn2LastUpdate", u"Corvane2"},
    {u"IsPmrUse", u"PmrDir", u"PmrLastUpdate", u"Pemrose"},
};
// Catches a program added on one side only; it can't notice two rows swapped.
static_assert(std::size(kProgramKeys) == std::tuple_size_v<decltype(AutoImportOption::Programs)>);

// A stamp of "last_update.ini" as stored: with its seconds when it has any,
// so that the stamp read back at the next start equals the one seen and an
// unchanged file is not taken for a newer one.
QString myStampText(const QDateTime &stamp)
{
    // Example: a stamp of 10:15:30 stored as 10:15 would read back as 10:15:00, and the import's
    // strictly-later test would then take the unchanged 10:15:30 for an update.
    if (stamp.time().second() != 0)
        return gFormatDateTime(stamp, QStringLiteral("yyyy/mm/dd hh:nn:ss"));
    return gDateTimeToText(stamp);
}

const QString kIniFileName = QStringLiteral("IniFileName");

} // namespace

bool gReadAutoOption()
{
    return gTrapSettings(QStringLiteral("gReadAutoOption() Err = "), kIniFileName, gIniFile.FileName(), false, [] {
        clsIniFile &ini = gIniFile;
        clsIniBatch batch(ini);
        ini.setSection(kSecAuto);
        auto &programs = gAutoImportOption.Programs;
        // Values go straight into gAutoImportOption, so an exception at a later key leaves the
        // earlier ones already replaced.
        for (size_t i = 0; i < programs.size(); ++i)
            programs[i].Use = gReadIniValue(ini, kProgramKeys[i].use, gIniTextToFlag, u"0");
        for (size_t i = 0; i < programs.size(); ++i)
            programs[i].Dir = ini.ReadStr(kProgramKeys[i].dir.toString(),
                                          gHomeFolder(kProgramKeys[i].home.toString()));
        // A missing stamp falls back to the text of gZeroDate(), which passes through the same
        // conversion as a stored one.
        for (size_t i = 0; i < programs.size(); ++i)
            programs[i].LastUpdate = gReadIniValue(ini, kProgramKeys[i].lastUpdate,
                                                   gIniTextToDateTime, [] { return gDateTimeToText(gZeroDate()); });
        const bool autoMode = gReadIniValue(ini, u"IsAutoModeEnabled", gIniTextToFlag, u"0");
        if (clsMainWindowHost *host = gGetMainWindowHost())
            host->mySetAutoMode(autoMode);
        else
            s_autoMode = autoMode;
        return true;
    });
}

bool gWriteAutoOption()
{
    return gTrapSettings(QStringLiteral("gWriteAutoOption() Err = "), kIniFileName, gIniFile.FileName(), false, [] {
        clsIniFile &ini = gIniFile;
        clsIniBatch batch(ini);
        ini.setSection(kSecAuto);
        const auto &programs = gAutoImportOption.Programs;
        bool ok = true;
        // The &= doesn't short-circuit: after a failed key the remaining ones are still written,
        // and the failure is kept in ok.
        for (size_t i = 0; i < programs.size(); ++i)
            ok &= ini.WriteStr(kProgramKeys[i].use.toString(), gBoolToText(programs[i].Use));
        for (size_t i = 0; i < programs.size(); ++i)
            ok &= ini.WriteStr(kProgramKeys[i].dir.toString(), programs[i].Dir);
        for (size_t i = 0; i < programs.size(); ++i)
            ok &= ini.WriteStr(kProgramKeys[i].lastUpdate.toString(), myStampText(programs[i].LastUpdate));
        // The window's own mode wins over s_autoMode, which may be out of date once a window is
        // bound.
        const clsMainWindowHost *host = gGetMainWindowHost();
        const bool autoMode = host ? host->myGetAutoMode() : s_autoMode;
        ok &= ini.WriteStr(QStringLiteral("IsAutoModeEnabled"), gBoolToText(autoMode));
        // Asked while the batch is still open, so that its outcome counts in the returned value
        // too.
        ok &= batch.result();
        return ok;
    });
}
