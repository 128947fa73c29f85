#pragma once

// A manual page of packaging/ read as plain text, as man shows it: the
// lines of its synopsis, the tags of its options and the version of its
// header. Knows the few requests our pages use (.TH .SH .TP .B .I .BR .RB
// .IR .BI .br, "\-" and a closing "\c").

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

class ManPage
{
public:
    explicit ManPage(const QString &path)
    {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            m_lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    }

    bool isRead() const { return !m_lines.isEmpty(); }

    // The fourth field of .TH ("Kelvara 1.0.0").
    QString version() const
    {
        for (const QString &l : m_lines)
            if (l.startsWith(QLatin1String(".TH ")))
                return words(l.mid(4)).value(3);
        return QString();
    }

    // The synopsis, one entry per output line (.br breaks a line).
    QStringList synopsis() const
    {
        QStringList out;
        QString line;
        bool joinNext = false;
        for (const QString &l : section(QStringLiteral("SYNOPSIS"))) {
            if (l == QLatin1String(".br")) {
                out << line;
                line.clear();
                continue;
            }
            QString text = plain(l);
            const bool joins = text.endsWith(QLatin1String("\\c"));
            if (joins)
                text.chop(2);
            if (!line.isEmpty() && !joinNext)
                line += QLatin1Char(' ');
            line += text;
            joinNext = joins;
        }
        if (!line.isEmpty())
            out << line;
        return out;
    }

    // The tag of every .TP of OPTIONS ("/hn", "--screenshot=file").
    QStringList optionTags() const
    {
        QStringList tags;
        const QStringList lines = section(QStringLiteral("OPTIONS"));
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            if (lines[i] == QLatin1String(".TP"))
                tags << plain(lines[i + 1]);
        return tags;
    }

private:
    QStringList section(const QString &name) const
    {
        QStringList out;
        bool in = false;
        for (const QString &l : m_lines) {
            if (l.startsWith(QLatin1String(".SH ")))
                in = l.mid(4).trimmed() == name;
            else if (in)
                out << l;
        }
        return out;
    }

    // A request's arguments: blank-separated, double quotes keep blanks.
    static QStringList words(const QString &args)
    {
        QStringList out;
        static const QRegularExpression re(QStringLiteral("\"([^\"]*)\"|(\\S+)"));
        for (auto it = re.globalMatch(args); it.hasNext();) {
            const auto m = it.next();
            out << (m.capturedStart(1) >= 0 ? m.captured(1) : m.captured(2));
        }
        return out;
    }

    // One source line as text: font requests join their arguments (the
    // alternating ones without blanks), escapes become their characters.
    static QString plain(const QString &line)
    {
        QString text = line;
        if (line.startsWith(QLatin1Char('.'))) {
            const qsizetype blank = line.indexOf(QLatin1Char(' '));
            const QString request = line.mid(1, blank < 0 ? -1 : blank - 1);
            const QStringList args = words(blank < 0 ? QString() : line.mid(blank + 1));
            text = args.join(request.size() == 2 ? QString() : QStringLiteral(" "));
        }
        return text.replace(QLatin1String("\\-"), QLatin1String("-"));
    }

    QStringList m_lines;
};
