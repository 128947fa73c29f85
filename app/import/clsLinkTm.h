#pragma once

// One logger link of a sensor: the logger (serial number and block letter),
// its data file as last found, the channel mappings and the time of the
// last logger row taken in.

#include "import/clsLinkChs.h"
#include "model/clsChangeStamp.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

class clsBlocks;
class clsCsvLine;
class clsCsvLines;
class clsTerminals2;
class clsTerminals3;

class clsLinkTm
{
public:
    clsLinkTm();
    clsLinkTm(const clsLinkTm &) = delete;
    clsLinkTm &operator=(const clsLinkTm &) = delete;

    qint16 Index() const { return m_index; }
    void setIndex(qint16 v) { m_index = v; m_stamp.Touch(); }
    // Always six characters: the last six of "000000" followed by the text.
    QString LinkSerialNum() const { return m_linkSerialNum; }
    void setLinkSerialNum(const QString &v);
    QString LinkIsAB() const { return m_linkIsAB; }
    void setLinkIsAB(const QString &v) { m_linkIsAB = v; m_stamp.Touch(); }
    QString LinkFileName() const { return m_linkFileName; }
    void setLinkFileName(const QString &v) { m_linkFileName = v; m_stamp.Touch(); }
    bool IsImportEnabled() const { return m_isImportEnabled; }
    void setIsImportEnabled(bool v)
    {
        if (v != m_isImportEnabled) {
            m_isImportEnabled = v;
            m_stamp.Touch();
        }
    }
    clsLinkChs &LinkChs() { return m_linkChs; }
    const clsLinkChs &LinkChs() const { return m_linkChs; }
    // Changes with every change of the link's own fields (see
    // clsChangeStamp); its mappings have their own.
    quint64 ChangeStamp() const { return m_stamp.Value(); }

    // How many loggers of the collection programs' lists have this link's
    // serial number and letter, counted in the order Corvane, Halvix,
    // Corvane2, Pemrose; an absent list (nullptr) counts 0. At exactly one,
    // LinkFileName takes that logger's data file; otherwise it keeps its
    // value. IsImportEnabled is the caller's. A total beyond 16 bits throws
    // KvError.
    qint16 SearchLinkTmFromApp(const clsBlocks *objCorvaneBLs, const clsBlocks *objHalvixBLs,
                               const clsTerminals2 *objCvn2TMs, const clsTerminals3 *objPmrTMs);

    // Builds the sensor's raw row objNewLine from the logger row objOrgLine:
    // the date-time text as written, every value cleared, then each mapped
    // point takes its channel's value.
    void ApplyLinkChsInfo(const clsCsvLine &objOrgLine, clsCsvLine &objNewLine) const;
    // The first row (1-based) of the loaded logger file later than
    // LastImportDateTime, or 0 when there is none.
    qint32 SearchImportStartRow(const clsCsvLines &objCsvBuf) const;
    // The same for a point other than the link's own (the detail window's
    // edited one).
    static qint32 SearchImportStartRow(const clsCsvLines &objCsvBuf, const QDateTime &lastImport);

    QDateTime LastImportDateTime() const { return m_lastImportDateTime; }
    void setLastImportDateTime(const QDateTime &v) { m_lastImportDateTime = v; m_stamp.Touch(); }

    // Where the automatic import last stopped reading the logger file, kept
    // for the process only: the file, the byte it read to (a line start),
    // the file's inode, size and time then, a hash of the bytes before that
    // point, and the import time that every row before it is not later
    // than. A read point that no longer fits the file or the import time
    // counts as none (the file is read whole).
    struct ReadPoint
    {
        QString file;
        QByteArray encodedFile;   // file as the system names it
        qint64 offset = -1;
        quint64 inode = 0;
        qint64 mtimeNs = 0;
        // The status change time; 0 when not known (a point of an older
        // program, or one taken so soon after the file's last change that a
        // further change could keep it).
        qint64 ctimeNs = 0;
        size_t check = 0;
        QDateTime lastImport;
        bool isSet() const { return offset > 0; }
        bool operator==(const ReadPoint &) const = default;
    };
    const ReadPoint &LinkFileReadPoint() const { return m_readPoint; }
    // Each run sets it; only a different point is a change.
    void setLinkFileReadPoint(const ReadPoint &v)
    {
        if (!(v == m_readPoint)) {
            m_readPoint = v;
            m_stamp.Touch();
        }
    }

private:
    qint16 m_index = 0;
    QString m_linkSerialNum;
    QString m_linkIsAB;
    QString m_linkFileName;
    bool m_isImportEnabled = false;
    clsLinkChs m_linkChs;
    QDateTime m_lastImportDateTime;
    ReadPoint m_readPoint;
    clsChangeStamp m_stamp;
};
