#pragma once

// Rewriting the parts of a graph title that the system proposed: the
// sensor's name at its start (followed by a full-width or half-width blank)
// and the speed text at its end (after such a blank). A title without that
// shape is left alone. Characters are compared exactly (case counts), and
// only one occurrence is ever replaced.

#include <QString>

// The title with the name at its start replaced, tried with U+3000 after
// the name first and then with " "; the title unchanged when neither fits.
QString gReplaceTitleName(const QString &title, const QString &oldName, const QString &newName);
// The title with the speed text at its end replaced, tried with U+3000
// before it first and then with " "; the title unchanged when neither fits.
QString gReplaceTitleSpeed(const QString &title, const QString &oldSpeed, const QString &newSpeed);
// With `before` empty the title must start with oldText & after; with
// `after` empty it must end with before & oldText; with neither empty it
// must contain before & oldText & after. The first occurrence (from the
// start of the title) of that text is replaced, with newText in place of
// oldText. "" when the title does not match.
QString gReplaceTitlePart(const QString &title, const QString &oldText, const QString &newText,
                          const QString &before, const QString &after);
