#pragma once

// One settings file parsed: its lines in order, each a view of the one text
// the file was decoded into (or of its own text once written), the
// sections they fall into and the name index over both (clsIniNameIndex.h).
// A write changes one line or adds one; every other line stays as it was
// read, so that the file written back differs only where it was written.
//
// Invariants:
// - sections[0] holds the lines before the first section line; the
//   sections' [begin, end) follow one another and cover every line once;
// - a key line's `first` is set when no earlier line of its section has
//   its name, a section's when no earlier section has its name: what every
//   read of the name finds;
// - Serialize gives back the bytes read for every line not written since
//   the parse (a line whose text would not encode to its bytes keeps them
//   in raws), each with CR LF;
// - generation changes whenever the set of sections may have, so that a
//   reader that keeps the place of its section can tell.

#include "core/clsIniNameIndex.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <vector>

namespace KvIni {

struct Line
{
    // The line's characters: a view of the text the whole file was decoded
    // into (Doc::text), or of its own text in Doc::owned once the line has
    // been written. Both keep their characters in place when they move.
    QStringView text;
    // A key line's name within text (nameLen 0 for any other line).
    qint32 nameFrom = 0;
    qint32 nameLen = 0;
    qint32 own = -1;   // its text in Doc::owned, once written
    qint32 raw = -1;   // its own bytes in Doc::raws, when they do not decode cleanly
    // Whether it is the first line of its name in its section (the one
    // every read of the name finds).
    bool first = false;
    // Whether its name is known to be ASCII (names told apart mostly
    // without folding them).
    bool ascii = false;

    // A key line's value within text, found once.
    qint32 valueFrom = 0;
    qint32 valueLen = 0;

    QStringView name() const { return within(text, nameFrom, nameLen); }
    QStringView value() const { return within(text, valueFrom, valueLen); }
    // Makes it a key line of that name (a view of its text).
    void setKey(QStringView n);
    // The name stays where it is in a new text (a written line).
    void keyMoved();
};

struct IniSection
{
    QStringView name;        // as written, trimmed (a view of its "[name]" line); "" for the lines before the first section
    qsizetype begin = 0;     // its lines in Doc::lines: begin is the "[name]" line, except in the preamble
    qsizetype end = 0;
    bool hasHeader = false;
    bool first = false;      // the first section of its name (the one every read finds)
};

class clsIniDocument
{
public:
    clsIniDocument() { sections.emplace_back(); }
    clsIniDocument(clsIniDocument &&) = default;
    clsIniDocument &operator=(clsIniDocument &&) = default;
    clsIniDocument(const clsIniDocument &) = delete;   // the lines are views of this document's texts
    clsIniDocument &operator=(const clsIniDocument &) = delete;

    // The lines of a file's bytes, split at CR LF, LF and CR (never a trail
    // byte), each decoded from CP932 on its own.
    static clsIniDocument Parse(const QByteArray &bytes);
    // The file's bytes: every line and CR LF after it, a line nobody wrote
    // since the parse as the bytes it was read from.
    QByteArray Serialize() const;
    // Sets the key's value in the section: in place when the key is there,
    // else after the last key line of its section (a new section goes to
    // the end of the file). False when the key's line already read so (the
    // file then needs no write).
    bool SetValue(const QString &section, const QString &key, const QString &value);
    // The first line of a key in a section, by the index; -1 when none.
    [[gnu::noinline]] qsizetype FindKey(int section, QStringView key) const;
    // A number never given before.
    static quint64 NextGeneration();

    // Changes whenever the set of sections may have: a reader that keeps
    // the place of its section checks it.
    quint64 generation = NextGeneration();
    QString text;                         // the file's lines as read, one after another
    std::vector<Line> lines;              // every line of the file, in order
    std::vector<IniSection> sections;     // [0] holds the lines before the first section
    std::vector<QString> owned;           // the texts of the lines written since the parse
    std::vector<QByteArray> raws;         // the bytes of the lines that do not decode cleanly
    SectionIndex index;                   // section name -> first section of that name
    KeyIndex keys;                        // (section, key name) -> first line of that name
    // Where the last write went (at this generation): the section and the
    // line after its key, tried first by the next write (a save writes the
    // keys in the order of the file).
    quint64 writtenGeneration = 0;
    int writtenSection = -1;
    qsizetype writtenNext = -1;
};

} // namespace KvIni
