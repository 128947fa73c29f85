/*
 * Reads and writes single keys of a settings file, and runs whole loads and saves under a trap
 * that turns exceptions into a debug log line and False. A load or save opens the file, selects a
 * section and starts a batch; its body then calls the key functions on that same object. Readers
 * convert the stored text, or fall back on the caller's present value; writers hand over the text,
 * or a number standing for it with a callable that makes the text.
 */
#include "core/modIniKeys.h"

#include "core/clsIniFile.h"
#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "core/modIniValue.h"
#include "core/modNumberText.h"

#include <bit>
#include <exception>

namespace {

// Runs the body; an error becomes the line strErrHead & description.
bool myTrapped(const QString &strErrHead, const std::function<bool()> &body)
{
    // Kept outside the try so that the logging runs after the handler has ended; an exception not
    // derived from std::exception passes through unlogged.
    QString description;
    try {
        return body();
    } catch (const std::exception &e) {
        description = gErrorDescription(e);
    }
    gLogDebug.Add(1, strErrHead + description);
    return false;
}

} // namespace

bool gTrapIniLoad(const QString &strErrHead, const QString &fileName, const QString &section,
                  const std::function<void(clsIniFile &)> &body)
{
    return myTrapped(strErrHead, [&] {
        // Built inside the trapped body, so an exception from opening the file or selecting the
        // section is logged too. The batch, declared after the file object it refers to, is
        // destroyed before it, also when the body throws.
        clsIniFile ini(fileName);
        ini.setSection(section);
        clsIniBatch batch(ini);
        body(ini);
        return true;
    });
}

bool gTrapIniSave(const QString &strErrHead, const QString &fileName, const QString &section,
                  const std::function<bool(clsIniFile &)> &body)
{
    return myTrapped(strErrHead, [&] {
        clsIniFile ini(fileName);
        ini.setSection(section);
        clsIniBatch batch(ini);
        const bool keysOk = body(ini);
        // Asked for only after the body has handed over its last key, and also when a key failed,
        // because the two results are combined afterwards. A body that throws skips this and gets
        // the description line from the trap instead.
        const bool fileOk = batch.result();
        if (keysOk && fileOk)
            return true;
        gLogDebug.Add(1, strErrHead + QStringLiteral("設定を書き込めませんでした。 IniFileName = ") + fileName);
        return false;
    });
}

// ---- "~%" encoding -----------------------------------------------------------

QString gEncodeIniText(const QString &text)
{
    // Replaces in a copy, leaving the caller's text alone: "a", CR LF, "b" becomes "a~%b". A lone
    // CR or LF is not a pair and stays.
    QString s = text;
    return s.replace(QStringLiteral("\r\n"), QStringLiteral("~%"));
}

QString gDecodeIniText(const QString &text)
{
    QString s = text;
    return s.replace(QStringLiteral("~%"), QStringLiteral("\r\n"));
}

QString gIniTextToText(QStringView text)
{
    // The copy made here lets the result outlive the view into the parsed file.
    return gDecodeIniText(text.toString());
}

double gReadIniDouble(const clsIniFile &ini, const QString &key, double current)
{
    return gReadIniValue(ini, key, gIniTextToDouble, [current] { return gDoubleToText(current); });
}

// A whole number or a flag whose key is missing keeps its value: the text
// of the value, the default of the others, reads back as that very value.
qint32 gReadIniLong(const clsIniFile &ini, const QString &key, qint32 current)
{
    QStringView text;
    return ini.TryReadView(key, text) ? gIniTextToLong(text) : current;
}

qint16 gReadIniInt(const clsIniFile &ini, const QString &key, qint16 current)
{
    QStringView text;
    // Only a missing key keeps the present value. A stored 40000 throws the overflow error, as 16
    // bits end at 32767.
    return ini.TryReadView(key, text) ? gIniTextToInt(text) : current;
}

bool gReadIniFlag(const clsIniFile &ini, const QString &key, bool current)
{
    QStringView text;
    return ini.TryReadView(key, text) ? gIniTextToFlag(text) : current;
}

QString gReadIniText(const clsIniFile &ini, const QString &key, const QString &current)
{
    // The default is encoded because the converter decodes it again, just like a stored text.
    return gReadIniValue(ini, key, gIniTextToText, [&current] { return gEncodeIniText(current); });
}

QDateTime gReadIniMinute(const clsIniFile &ini, const QString &key, const QDateTime &current)
{
    // With the key missing, a present value of 10:15:42 comes back as 10:15:00.
    return gReadIniValue(ini, key, gIniTextToDateTime, [&current] { return gDateTimeToText(current); });
}

QDateTime gReadIniGeneralDate(const clsIniFile &ini, const QString &key, const QDateTime &current)
{
    return gReadIniValue(ini, key, gIniTextToDateTime, [&current] { return gDateTimeToGeneralText(current); });
}

double gReadIniDoubleOld(const clsIniFile &ini, const QString &oldKey, const QString &key, double current)
{
    // The older name goes first here although the present name takes precedence; both are strings,
    // so swapping them would still compile.
    return gIniTextToDouble(ini.ReadStrFromOldKey(oldKey, key, gDoubleToText(current)));
}

qint32 gReadIniLongOld(const clsIniFile &ini, const QString &oldKey, const QString &key, qint32 current)
{
    return gIniTextToLong(ini.ReadStrFromOldKey(oldKey, key, QString::number(current)));
}

bool gWriteIniDouble(clsIniFile &ini, const QString &key, double value)
{
    // The bit pattern is exact where comparison is not: 0.0 and -0.0 compare equal but have
    // different bits.
    return ini.WriteValue(key, clsIniWriteCheck::Kind::Double, std::bit_cast<quint64>(value),
                          [value] { return gDoubleToText(value); });
}

bool gWriteIniLong(clsIniFile &ini, const QString &key, qint64 value)
{
    // The conversion wraps negative values, -1 becoming 2^64 - 1, yet no two values share a
    // number; the text is made from the signed value.
    return ini.WriteValue(key, clsIniWriteCheck::Kind::Long, quint64(value), [value] { return QString::number(value); });
}

bool gWriteIniFlag(clsIniFile &ini, const QString &key, bool value)
{
    return ini.WriteValue(key, clsIniWriteCheck::Kind::Flag, value ? 1 : 0, [value] { return gBoolToText(value); });
}

bool gWriteIniText(clsIniFile &ini, const QString &key, const QString &value)
{
    // Encoded first, since a raw line break would split the value over two lines of the file.
    return ini.WriteStr(key, gEncodeIniText(value));
}

bool gWriteIniMinute(clsIniFile &ini, const QString &key, const QDateTime &value)
{
    // The text is made of the date's and the time's fields alone: a valid
    // date's day number (well inside 35 bits) and the time's milliseconds
    // (or an invalid time) stand for it.
    const QDate date = value.date();
    const QTime time = value.time();
    const qint64 day = date.isValid() ? date.toJulianDay() : -1;
    // Invalid dates, and valid ones with a negative day number, are written as plain text. The
    // upper limit keeps the day within 35 bits, so the shift by 28 below loses nothing.
    if (day < 0 || day >= (qint64(1) << 35))
        return ini.WriteStr(key, gDateTimeToText(value));
    // The added 1 keeps midnight (1) apart from an invalid time (0); the largest value is
    // 86400000.
    const quint64 ms = time.isValid() ? quint64(time.msecsSinceStartOfDay()) + 1 : 0;   // below 2^27
    // 2000-01-01 00:01 has day 2451545 and 60000 ms, giving (2451545 << 28) | 60001. Times within
    // one minute differ in this number though their text is the same.
    return ini.WriteValue(key, clsIniWriteCheck::Kind::Minute, (quint64(day) << 28) | ms,
                          [&value] { return gDateTimeToText(value); });
}

bool gWriteIniGeneralDate(clsIniFile &ini, const QString &key, const QDateTime &value)
{
    return ini.WriteStr(key, gDateTimeToGeneralText(value));
}
