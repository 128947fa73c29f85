#pragma once

// The settings of one export run, shared by the CSV, ZEL and TALVEN
// exports: the output folder, the date range, the date-time options and the
// output files. A profile is this tree written line by line (CP932, CR LF,
// one value a line, positional).

#include "export/clsExportItems.h"
#include "model/clsExtractData.h"

#include <QString>

#include <memory>

class clsExport
{
public:
    clsExport();

    // A missing file loads as the defaults (True). Both trap their errors:
    // False after the debug lines; a failed load keeps what was read.
    bool LoadParameter(const QString &path);
    [[nodiscard]] bool SaveParameter(const QString &path) const;

    clsExportItems &Items() const { return *m_items; }
    clsExtractData &Extract() const { return *m_extract; }
    QString ExportDir() const { return m_exportDir; }
    // Stored with a trailing "/" (an empty text becomes "/").
    void setExportDir(const QString &v);
    bool IsUseHeader() const { return m_isUseHeader; }
    void setIsUseHeader(bool v) { m_isUseHeader = v; }
    QString DateTimeDelimiter() const { return m_dateTimeDelimiter; }
    void setDateTimeDelimiter(const QString &v) { m_dateTimeDelimiter = v; }
    bool IsUseSec() const { return m_isUseSec; }
    void setIsUseSec(bool v) { m_isUseSec = v; }
    bool IsUse24() const { return m_isUse24; }
    void setIsUse24(bool v) { m_isUse24 = v; }
    bool IsUseSensorOption() const { return m_isUseSensorOption; }
    void setIsUseSensorOption(bool v) { m_isUseSensorOption = v; }

    // New empty items and range filter, every other field its default.
    void Clear();

    // The user's desktop folder with "/".
    static QString DefaultExportDir();

private:
    std::unique_ptr<clsExportItems> m_items;
    std::unique_ptr<clsExtractData> m_extract;
    QString m_exportDir;
    bool m_isUseHeader = true;
    QString m_dateTimeDelimiter;
    bool m_isUseSec = false;
    bool m_isUse24 = false;
    bool m_isUseSensorOption = true;
};
