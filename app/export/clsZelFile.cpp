/*
 * Encodes channel descriptions and comma-separated rows into the fixed-width bytes of a ZEL file
 * and replaces the target with them. The channels are set up first through setChCount and ChInfo;
 * Encode then writes a file header, a block per channel and a record per row. Each channel picks
 * its value from a row by its Col.
 */
#include "export/clsZelFile.h"

#include "core/KvError.h"
#include "core/clsAtomicFile.h"
#include "core/modDateText.h"
#include "export/modZelFields.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"

clsZelFile::clsZelFile()
{
    setChCount(1);
}

void clsZelFile::setChCount(qint32 n)
{
    m_chCount = n;
    const size_t want = size_t(qMax(n, 0));
    // Channels that remain keep their settings. Growing from 1 to 3 adds two with Col 2 and 3,
    // their own positions. Shrinking destroys the surplus, so references from ChInfo to those end
    // here.
    if (m_channels.size() > want)
        m_channels.resize(want);
    while (m_channels.size() < want) {
        m_channels.push_back(std::make_unique<clsZelFileCh>());
        m_channels.back()->setCol(qint32(m_channels.size()));
    }
}

clsZelFileCh &clsZelFile::ChInfo(qint32 channel) const
{
    if (channel < 1 || size_t(channel) > m_channels.size())
        throw KvError(KvMsg::IndexOutOfRange());
    return *m_channels[size_t(channel - 1)];
}

bool clsZelFile::SaveToFile(const QString &path, clsCsvLines &buffer)
{
    // The caller's buffer gains an empty line, but an empty list is passed on, so that Encode
    // writes its placeholder record and leaves the header dates at gZeroDate().
    if (buffer.Count() == 0) {
        clsCsvLine empty;
        empty.setChCount(qMax(m_chCount, 0));
        buffer.AddLine(empty);
        return SaveToFile(path, QStringList());
    }
    return SaveToFile(path, buffer.Rows());
}

bool clsZelFile::SaveToFile(const QString &path, const QStringList &rows)
{
    try {
        clsAtomicFile file(path);
        // Encode runs before Replace is entered, so an error while encoding means that Replace is
        // not called.
        return file.Replace(Encode(rows));
    } catch (const std::exception &) {
        return false;
    }
}

QByteArray clsZelFile::Encode(const QStringList &given) const
{
    QStringList rows = given;
    QDateTime start = gZeroDate();
    QDateTime end = gZeroDate();
    if (rows.isEmpty()) {
        clsCsvLine empty;
        empty.setChCount(qMax(m_chCount, 0));
        rows.append(empty.Line());
    } else {
        // The header's period is taken from the first and last row without a search, so the rows
        // must come in ascending order of date-time.
        start = clsCsvLine(rows.first()).DateTime();
        end = clsCsvLine(rows.last()).DateTime();
    }
    // A date of 10 and 6 spaces make 16 bytes, plus 4 for each channel: 28 for 3 channels. The
    // reserve below adds 256 for the file header and 128 for each channel block.
    const qsizetype recordSize = 16 + 4 * qsizetype(m_channels.size());
    QByteArray out;
    out.reserve(256 + 128 * qsizetype(m_channels.size()) + rows.size() * recordSize);
    const QByteArray b6(6, ' ');

    out += "01" + b6 + gZelDate10(start) + b6 + gZelDate10(end) + b6;
    out += gZelText(m_comment, 16) + QByteArray(8, ' ');
    // Counts the rows as written, so an item without data shows 1, for the placeholder.
    out += gZelCount(rows.size(), 10) + b6;
    out += gZelCount(m_chCount, 3) + QByteArray(5, ' ');
    out += gZelText(m_companyName, 48) + QByteArray(8, ' ');
    out += gZelText(m_fieldName, 48) + QByteArray(8, ' ');
    out += QByteArray(48, ' ') + "MORU00-W";

    for (const auto &ch : m_channels) {
        out += gZelCount(ch->SensorNum(), 2) + b6;
        out += gZelText(ch->SensorName(), 20) + QByteArray(4, ' ');
        // The sequence of these six numbers is part of the layout; at 8 bytes each they fill 48 of
        // the block's 128.
        for (double v : {ch->Coefficient(), ch->Zero(), ch->Depth(), ch->MaxDepth(), ch->Altitude(), ch->StartWL()})
            out += gZelReal8(v);
        out += gZelHex4(ch->StartValue()) + QByteArray(4, ' ') + "00000000" + QByteArray(32, ' ');
    }

    clsCsvLine work;
    for (const QString &row : rows) {
        work.setLine(row);
        out += gZelDate10(work.ChCount() >= 0 ? work.DateTimeByText() : QString()) + b6;
        for (const auto &ch : m_channels)
            out += ch->CalcNama(work.Item(ch->Col()));
    }
    return out;
}
