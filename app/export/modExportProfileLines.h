#pragma once

// The value lines of an export profile: one value a line, no key, never
// trimmed. Booleans are written "True"/"False" and read in any letter case
// or as whole numbers (0 false, any other true); integers as plain decimal
// numbers; date-times as "yyyy/mm/dd hh:nn" and read with the general date
// reader. A line that does not convert, and the end of the file, throw
// KvError.

#include <QDateTime>
#include <QString>

class clsTextReader;
class clsTextWriter;

QString gProfileReadText(clsTextReader &reader);
bool gProfileReadBool(clsTextReader &reader);
qint32 gProfileReadLong(clsTextReader &reader);
qint16 gProfileReadInt(clsTextReader &reader);
// A count of records that follow: a whole number from 0 up.
qint32 gProfileReadCount(clsTextReader &reader);
QDateTime gProfileReadDateTime(clsTextReader &reader);

void gProfileWriteText(clsTextWriter &writer, const QString &text);
void gProfileWriteBool(clsTextWriter &writer, bool value);
void gProfileWriteLong(clsTextWriter &writer, qint64 value);
void gProfileWriteDateTime(clsTextWriter &writer, const QDateTime &value);
