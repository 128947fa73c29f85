/*
 * Builds the text of a desktop entry for an executable and replaces the entry's file in the user's
 * autostart folder in one step. Values are escaped for the file format, and the command is first
 * quoted for the Exec key, so it passes through two layers of escaping.
 */
#include "core/modAutostart.h"

#include "core/clsAtomicFile.h"
#include "core/modProgramFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The escapes of a string value of the file: "\" first.
QString myEscapeValue(QString v)
{
    return v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
}

bool myHasLineBreak(const QString &s)
{
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

} // namespace

QString gAutostartDir()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        return QString();
    return config + QStringLiteral("/autostart/");
}

QString gDesktopExecValue(const QString &executable)
{
    // Inside double quotes the format reserves '"', '`', '$' and '\'.
    QString arg;
    for (const QChar c : executable) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            arg += QLatin1Char('\\');
        arg += c;
    }
    arg = QLatin1Char('"') + arg + QLatin1Char('"');
    arg.replace(QLatin1Char('%'), QLatin1String("%%"));   // no field code
    // Comes last so that it also doubles the backslashes added above: /opt/a$b is first quoted as
    // "/opt/a\$b" and ends as "/opt/a\\$b", while one backslash in the path ends as four.
    return myEscapeValue(arg);
}

bool gWriteAutostartEntry(const QString &executable, const QString &workingDir)
{
    const QString dir = gAutostartDir();
    // A line break would end the value early and turn the rest of the path into a line of its own.
    if (dir.isEmpty() || executable.isEmpty() || myHasLineBreak(executable) || myHasLineBreak(workingDir))
        return false;
    if (!QDir().mkpath(dir))
        return false;
    // Drops only the last extension: "tool.v2.bin" gives "tool.v2". A name like ".tool" gives an
    // empty one, refused below.
    const QString name = QFileInfo(executable).completeBaseName();
    if (name.isEmpty())
        return false;
    // One arg call fills all three places in a single pass, so a "%2" inside a path is not taken
    // for a placeholder.
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=%1\n"
                                  "Exec=%2\n"
                                  "Path=%3\n"
                                  "Terminal=false\n")
                       .arg(myEscapeValue(name), gDesktopExecValue(executable), myEscapeValue(workingDir));
    // An installed program has its icon in the icon theme, under its name.
    if (gIsInstalledProgramDir(QFileInfo(executable).absolutePath()))
        text += QStringLiteral("Icon=") + myEscapeValue(name) + QLatin1Char('\n');
    clsAtomicFile file(dir + name + QStringLiteral(".desktop"));
    return file.Replace(text.toUtf8());
}
