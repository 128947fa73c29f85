#pragma once

// One key of the current section of a settings file, read with the value
// the object holds now as its default (a missing key leaves it as it is)
// and written in the form every settings file uses: whole numbers as they
// are, reals in their shortest form, flags "1"/"0", texts with their line
// breaks as "~%". A value that does not convert throws KvError (see
// modIniValue.h), which the caller's load traps and logs. The writers
// return False when the key could not be written.

#include "core/clsIniFile.h"

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <functional>
#include <type_traits>

// The "~%" encoding of line breaks in stored texts: every CR LF pair
// becomes "~%", and every "~%" becomes CR LF.
QString gEncodeIniText(const QString &text);
QString gDecodeIniText(const QString &text);

// A stored text as the program holds it: "~%" back to line breaks.
QString gIniTextToText(QStringView text);

// One key of the current section converted where its text stands in the
// parsed file, without making a string of it: convert takes the text as a
// QStringView and gives the value (throwing KvError for a text that does
// not convert). A missing key (or section, or file) converts the default
// text instead, which loses its trailing blanks as every ReadStr default
// does. def is that text, or a callable that makes it, called only when
// the key is missing (so that a default made from a number costs nothing
// while the key is there).
template <class Convert, class Default>
[[gnu::noinline]] auto gReadIniMissingValue(const clsIniFile &ini, QStringView key, Convert &&convert,
                                            const Default &def)
{
    QString defText;
    if constexpr (std::is_invocable_v<const Default &>)
        defText = def();
    else
        defText = QStringView(def).toString();
    const QString value = ini.ReadStr(key.toString(), defText);
    return convert(QStringView(value));
}

template <class Convert, class Default>
auto gReadIniValue(const clsIniFile &ini, QStringView key, Convert &&convert, const Default &def)
{
    // The key that is there, the usual case, makes no string at all; the
    // default is made out of line.
    QStringView text;
    if (ini.TryReadView(key, text)) [[likely]]
        return convert(text);
    return gReadIniMissingValue(ini, key, convert, def);
}

// A load or save of settings that traps its errors. The body gets the file
// bound to fileName with `section` selected, inside one batch (one read of
// the file, one write at the end). A KvError or any other exception adds
// strErrHead followed by its description to the debug log and gives False
// (a load keeps what it read before). A save also gives False, with the
// line strErrHead & "設定を書き込めませんでした。 IniFileName = " & the file,
// when its body reported a key it could not write or the file could not be
// written.
bool gTrapIniLoad(const QString &strErrHead, const QString &fileName, const QString &section,
                  const std::function<void(clsIniFile &)> &body);
[[nodiscard]] bool gTrapIniSave(const QString &strErrHead, const QString &fileName, const QString &section,
                  const std::function<bool(clsIniFile &)> &body);

double gReadIniDouble(const clsIniFile &ini, const QString &key, double current);
qint32 gReadIniLong(const clsIniFile &ini, const QString &key, qint32 current);
qint16 gReadIniInt(const clsIniFile &ini, const QString &key, qint16 current);
// Any non-zero number and "True" are true; "False" is false.
bool gReadIniFlag(const clsIniFile &ini, const QString &key, bool current);
QString gReadIniText(const clsIniFile &ini, const QString &key, const QString &current);
// The default passes through "yyyy/mm/dd hh:nn", so a missing key drops the
// seconds of the present value.
QDateTime gReadIniMinute(const clsIniFile &ini, const QString &key, const QDateTime &current);
// Read in every date-time form the settings files hold; the default is the
// general form of the present value.
QDateTime gReadIniGeneralDate(const clsIniFile &ini, const QString &key, const QDateTime &current);

// A renamed key: the present name when its value is not empty, else the
// older name when its value is not empty, else the present value.
double gReadIniDoubleOld(const clsIniFile &ini, const QString &oldKey, const QString &key, double current);
qint32 gReadIniLongOld(const clsIniFile &ini, const QString &oldKey, const QString &key, qint32 current);

[[nodiscard]] bool gWriteIniDouble(clsIniFile &ini, const QString &key, double value);
[[nodiscard]] bool gWriteIniLong(clsIniFile &ini, const QString &key, qint64 value);
[[nodiscard]] bool gWriteIniFlag(clsIniFile &ini, const QString &key, bool value);
[[nodiscard]] bool gWriteIniText(clsIniFile &ini, const QString &key, const QString &value);
[[nodiscard]] bool gWriteIniMinute(clsIniFile &ini, const QString &key, const QDateTime &value);   // "yyyy/mm/dd hh:nn"
[[nodiscard]] bool gWriteIniGeneralDate(clsIniFile &ini, const QString &key, const QDateTime &value);
