// Every program that scripts/run, scripts/test, scripts/package and
// scripts/setup.sh call comes from a package that scripts/packages.txt
// names, from one those packages depend on, or from the base of every
// Debian system (priority "required"): a package that is only recommended
// (xauth by xvfb) is not installed by the scripts and must be named.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

QString sourceDir()
{
    return qEnvironmentVariable("KELVARA_SOURCE_DIR");
}

QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The words of a shell script outside comments and quoted strings.
QStringList shellWords(const QString &script)
{
    QStringList words;
    QString word;
    enum { Plain, Single, Double, Comment } state = Plain;
    const auto flush = [&] {
        if (!word.isEmpty())
            words << word;
        word.clear();
    };
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script[i];
        switch (state) {
        case Comment:
            if (c == QLatin1Char('\n'))
                state = Plain;
            break;
        case Single:
            if (c == QLatin1Char('\''))
                state = Plain;
            break;
        case Double:
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == QLatin1Char('"'))
                state = Plain;
            break;
        case Plain:
            // "#" starts a comment only where a word may start ("${#list[@]}" is none).
            if (c == QLatin1Char('#') && word.isEmpty()
                && (i == 0 || QStringLiteral(" \t\n;&|(").contains(script[i - 1]))) {
                state = Comment;
            } else if (c == QLatin1Char('\'')) {
                flush();
                state = Single;
            } else if (c == QLatin1Char('"')) {
                flush();
                state = Double;
            } else if (c.isLetterOrNumber() || QStringLiteral("_-.+").contains(c)) {
                word += c;
            } else {
                flush();
            }
            break;
        }
    }
    flush();
    return words;
}

// The installed packages: what each depends on (every alternative), what
// each provides, and the base ones.
struct Installed
{
    QHash<QString, QStringList> depends;
    QHash<QString, QStringList> providers;
    QSet<QString> base;
};

Installed installedPackages()
{
    Installed out;
    const QString table = run(QStringLiteral("dpkg-query"),
                              {QStringLiteral("-W"), QStringLiteral("-f=${Package}\t${Status}\t${Priority}\t${Essential}\t"
                                                                    "${Depends}, ${Pre-Depends}\t${Provides}\n")});
    static const QRegularExpression separators(QStringLiteral("[,|]"));
    const auto names = [](const QString &field) {
        QStringList list;
        for (const QString &item : field.split(separators, Qt::SkipEmptyParts)) {
            const QString name = item.trimmed().section(QLatin1Char(' '), 0, 0).section(QLatin1Char(':'), 0, 0);
            if (!name.isEmpty())
                list << name;
        }
        return list;
    };
    for (const QString &line : table.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() < 6 || !f[1].endsWith(QLatin1String(" installed")))
            continue;
        out.depends[f[0]] = names(f[4]);
        for (const QString &virt : names(f[5]))
            out.providers[virt] << f[0];
        if (f[2] == QLatin1String("required") || f[3] == QLatin1String("yes"))
            out.base << f[0];
    }
    return out;
}

// The listed packages and everything they depend on.
QSet<QString> closure(const Installed &installed, const QStringList &listed)
{
    QSet<QString> seen;
    QStringList todo = listed;
    while (!todo.isEmpty()) {
        const QString p = todo.takeLast();
        if (seen.contains(p))
            continue;
        seen << p;
        todo << installed.depends.value(p) << installed.providers.value(p);
    }
    return seen;
}

// The packages that hold the program's file ("" when none does).
QStringList owners(const QString &program)
{
    QStringList paths{program, QFileInfo(program).canonicalFilePath()};
    // Merged /usr: a file may be registered under /bin or /usr/bin.
    for (const QString &p : QStringList(paths)) {
        if (p.startsWith(QLatin1String("/usr/")))
            paths << p.mid(4);
        else
            paths << QStringLiteral("/usr") + p;
    }
    for (const QString &path : paths) {
        const QString found = run(QStringLiteral("dpkg"), {QStringLiteral("-S"), path});
        for (const QString &line : found.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line.startsWith(QLatin1String("diversion")))
                continue;
            QStringList list;
            for (const QString &p : line.section(QLatin1String(": "), 0, 0).split(QLatin1Char(',')))
                list << p.trimmed().section(QLatin1Char(':'), 0, 0);
            return list;
        }
    }
    return {};
}

// A program where the system's packages put them (not a user's own
// folders, such as ~/.local/bin or /usr/local/bin).
QString systemProgram(const QString &name)
{
    return QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                                 QStringLiteral("/sbin"), QStringLiteral("/bin")});
}

} // namespace

TEST(ScriptPackages, EveryProgramTheScriptsCallComesFromANamedPackageOrWhatItNeeds)
{
    ASSERT_FALSE(sourceDir().isEmpty());
    const QString scripts = sourceDir() + QStringLiteral("/scripts/");

    QStringList listed;
    for (QString line : readText(scripts + QStringLiteral("packages.txt")).split(QLatin1Char('\n'))) {
        line = line.section(QLatin1Char('#'), 0, 0).trimmed();
        if (!line.isEmpty())
            listed << line;
    }
    ASSERT_TRUE(listed.contains(QStringLiteral("xauth")));

    // The words of the scripts that name a program on the PATH, and the
    // programs others start for them: the virtual display's server and
    // xauth (xvfb-run), the compiler (CMake), Python (the checks), the
    // package's tools (CPack, gzip for the manual pages and the changelog)
    // and those of the install test.
    const QSet<QString> builtins{QStringLiteral("echo"), QStringLiteral("test"), QStringLiteral("true"),
                                 QStringLiteral("false"), QStringLiteral("kill"), QStringLiteral("printf"),
                                 QStringLiteral("pwd")};
    QSet<QString> commands{QStringLiteral("Xvfb"), QStringLiteral("xauth"), QStringLiteral("c++"),
                           QStringLiteral("python3"), QStringLiteral("dpkg-shlibdeps"), QStringLiteral("file"),
                           QStringLiteral("strip"), QStringLiteral("readelf"), QStringLiteral("desktop-file-validate"),
                           QStringLiteral("gzip")};
    for (const char *name : {"run", "test", "setup.sh", "package"}) {
        const QString text = readText(scripts + QString::fromLatin1(name));
        ASSERT_FALSE(text.isEmpty()) << name;
        for (const QString &w : shellWords(text))
            if (!w.startsWith(QLatin1Char('-')) && !builtins.contains(w) && !systemProgram(w).isEmpty())
                commands << w;
    }
    for (const char *expected : {"apt-get", "cmake", "ctest", "xvfb-run", "dpkg-query", "tee"})
        EXPECT_TRUE(commands.contains(QString::fromLatin1(expected))) << expected;
    // sudo only when it is there: without it the scripts say to run them as root.
    commands.remove(QStringLiteral("sudo"));

    const Installed installed = installedPackages();
    ASSERT_FALSE(installed.depends.isEmpty());
    const QSet<QString> provided = closure(installed, listed);
    for (const QString &command : commands) {
        SCOPED_TRACE(command.toStdString());
        const QString path = systemProgram(command);
        ASSERT_FALSE(path.isEmpty()) << "not installed: add its package to scripts/packages.txt";
        const QStringList from = owners(path);
        ASSERT_FALSE(from.isEmpty()) << path.toStdString() << " belongs to no package";
        bool ok = false;
        for (const QString &p : from)
            ok = ok || provided.contains(p) || installed.base.contains(p);
        EXPECT_TRUE(ok) << path.toStdString() << " comes from " << from.join(QLatin1Char(' ')).toStdString()
                        << ", which scripts/packages.txt neither names nor needs";
    }
}
