#pragma once

// The writes one save of settings made to its file, kept so that the next
// save of the same settings can tell cheaply that it would write nothing.
//
// A save (a procedure that writes every key of its settings into one
// batch) is recorded; when it changed nothing in the file's parsed copy
// (every key already held its value, the copy at the same revision after
// as before) and every write succeeded, the record stands as proof: a
// later save that makes exactly the same writes, in the same order, to the
// copy at that same revision writes nothing either. Such a save first runs
// in checking mode: each write is compared with the kept one (a value of a
// typed writer by its kind and bits, without making its text, since its
// text follows from them alone) and the file is not touched. Any
// difference (a key, a section, a value, one write more or fewer) makes
// the caller run the save again for real, recording anew.

#include <QString>
#include <QStringView>

#include <vector>

class clsIniWriteCheck
{
public:
    // How a write's value is kept: as its text, or as the bits of the value
    // that a typed writer turns into its text.
    enum class Kind : quint8 { Text, Double, Long, Flag, Minute };

    // Starts the checking pass when the kept record is proof for the copy
    // at `revision` (clsIniFile::Revision); False when it is not (no
    // record, or the last save wrote something, or the copy changed since).
    bool BeginCheck(quint64 revision);
    // True when the kept record is proof for the copy at `revision` (what
    // BeginCheck asks first).
    bool IsProofFor(quint64 revision) const { return m_revision != 0 && revision == m_revision; }
    // Ends the checking pass: True when it made exactly the kept writes.
    // The record stays either way.
    bool EndCheck();
    // Starts recording a real save (the record is dropped).
    void BeginRecord();
    // Ends it: the record is proof only when `ok` (the save reported
    // success), every write succeeded and the copy is at the same revision
    // after as before.
    void EndRecord(bool ok, quint64 revisionBefore, quint64 revisionAfter);
    // Drops the record.
    void Clear();

    bool IsChecking() const { return m_mode == Mode::Checking; }
    bool IsRecording() const { return m_mode == Mode::Recording; }

    // Checking: True when the next kept write is this one (text compared
    // for Text, kind and bits otherwise); a difference fails the pass.
    bool Check(const QString &section, const QString &key, Kind kind, quint64 bits, QStringView text);
    // Recording: one write and whether it succeeded.
    void Record(const QString &section, const QString &key, Kind kind, quint64 bits, const QString &text, bool ok);

private:
    enum class Mode : quint8 { Off, Checking, Recording };
    struct Write
    {
        QString section;
        QString key;
        QString text;
        quint64 bits = 0;
        Kind kind = Kind::Text;
    };

    std::vector<Write> m_writes;
    quint64 m_revision = 0;   // the copy's revision the record is proof for; 0: none
    size_t m_next = 0;        // the next write to compare
    bool m_failed = false;    // a write differed, or failed while recording
    Mode m_mode = Mode::Off;
};
