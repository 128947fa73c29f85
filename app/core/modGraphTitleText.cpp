/*
 * Replaces a known name or speed text in a graph title by matching it together with its
 * neighbouring blank. The two public wrappers try each kind of blank through gReplaceTitlePart and
 * take an empty result as "no match".
 */
#include "core/modGraphTitleText.h"

namespace {

const QString kWideBlank = QStringLiteral("\u3000");
const QString kBlank = QStringLiteral(" ");

// `from` must occur in the title, since the position found is used unchecked; gReplaceTitlePart
// tests that first.
QString myReplaceFirst(const QString &title, const QString &from, const QString &to)
{
    QString out = title;
    return out.replace(title.indexOf(from), from.size(), to);
}

} // namespace

QString gReplaceTitlePart(const QString &title, const QString &oldText, const QString &newText,
                          const QString &before, const QString &after)
{
    const QString from = before + oldText + after;
    const QString to = before + newText + after;
    bool matches;
    if (before.isEmpty())
        matches = title.startsWith(from);
    else if (after.isEmpty())
        matches = title.endsWith(from);
    else
        matches = title.contains(from);
    return matches ? myReplaceFirst(title, from, to) : QString();
}

QString gReplaceTitleName(const QString &title, const QString &oldName, const QString &newName)
{
    // With the title "A B", the name "A" and the new name "C", the second pass replaces "A " by "C
    // " and gives "C B".
    for (const QString &blank : {kWideBlank, kBlank}) {
        const QString r = gReplaceTitlePart(title, oldName, newName, QString(), blank);
        if (!r.isEmpty())
            return r;
    }
    return title;
}

QString gReplaceTitleSpeed(const QString &title, const QString &oldSpeed, const QString &newSpeed)
{
    for (const QString &blank : {kWideBlank, kBlank}) {
        const QString r = gReplaceTitlePart(title, oldSpeed, newSpeed, blank, QString());
        if (!r.isEmpty())
            return r;
    }
    return title;
}
