#pragma once

// A ZEL file: a 256-byte header, one 128-byte record per channel, then one
// record of 16 + 4 x ChCount bytes per data row, as one byte stream without
// line ends. The header texts and the channels keep their values from one
// save to the next.

#include "export/clsZelFileCh.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class clsCsvLines;

class clsZelFile
{
public:
    clsZelFile();

    // 256; nothing limits the channel count by it.
    static qint32 MaxChNum() { return 256; }
    qint32 ChCount() const { return m_chCount; }
    // Resizes the channel list: kept channels keep their fields, new ones
    // read the value of their own position.
    void setChCount(qint32 n);
    QString CompanyName() const { return m_companyName; }
    void setCompanyName(const QString &v) { m_companyName = v; }
    QString FieldName() const { return m_fieldName; }
    void setFieldName(const QString &v) { m_fieldName = v; }
    QString Comment() const { return m_comment; }
    void setComment(const QString &v) { m_comment = v; }
    // The channel at a 1-based position; outside 1..ChCount throws KvError.
    clsZelFileCh &ChInfo(qint32 channel) const;

    // Writes the file of the rows ("date-time,value,…"), replacing the file
    // as a whole; an empty buffer gets one empty row appended (no rows give
    // one record of no date and no values, dated the zero date in the
    // header). False when the file cannot be written or the first or last
    // row has no date-time.
    [[nodiscard]] bool SaveToFile(const QString &path, clsCsvLines &buffer);
    [[nodiscard]] bool SaveToFile(const QString &path, const QStringList &rows);
    // The bytes SaveToFile writes; throws KvError for a first or last row
    // without a date-time.
    QByteArray Encode(const QStringList &rows) const;

private:
    qint32 m_chCount = 0;
    std::vector<std::unique_ptr<clsZelFileCh>> m_channels;
    QString m_companyName;
    QString m_fieldName;
    QString m_comment;
};
