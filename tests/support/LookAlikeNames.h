#pragma once

// Names that people give the files they keep beside one of the program's
// (a monthly copy, a quarter, an old one, a backup), and names of the
// temporary files that earlier versions of the program made (the target's
// name, "." and six letters or digits): a save or a run must leave every
// one of them where it is, whatever the target.

#include <QStringList>

inline QStringList gLookAlikeTails()
{
    return {QStringLiteral(".202412"), QStringLiteral(".2024Q4"), QStringLiteral(".2024q1"), QStringLiteral(".old123"),
            QStringLiteral(".Backup"), QStringLiteral(".backup"), QStringLiteral(".aB3xYz"),
            QStringLiteral(".kelvara-aB3xYz"), QStringLiteral(".kelvara-aB3x.tmp"), QStringLiteral(".tmp")};
}

// The look-alike names beside `target` (a file name).
inline QStringList gLookAlikeNames(const QString &target)
{
    QStringList names;
    for (const QString &tail : gLookAlikeTails())
        names.append(target + tail);
    return names;
}

// A temporary file of a killed save of `target`, in the program's own form.
inline QString gKilledSaveName(const QString &target)
{
    return target + QStringLiteral(".kelvara-aB3xYz.tmp");
}
