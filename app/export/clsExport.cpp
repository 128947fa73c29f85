/*
 * Keeps one export's settings and moves them to and from a profile. Loading first resets
 * everything, then fills the fields from the file in a fixed sequence, handing the same reader to
 * the item list at the end. Saving writes that same sequence, so a field added to one of the two
 * methods must go at the same place in the other, or each later value lands in the wrong field.
 * Exceptions end inside both methods as debug-log lines and a False result.
 */
#include "export/clsExport.h"

#include "core/KvError.h"
#include "core/clsTextReader.h"
#include "core/clsTextWriter.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "export/modExportProfileLines.h"

#include <QStandardPaths>

clsExport::clsExport()
{
    Clear();
}

QString clsExport::DefaultExportDir()
{
    return gAddTrailingBackslash(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

void clsExport::setExportDir(const QString &v)
{
    m_exportDir = gAddTrailingBackslash(v);
}

void clsExport::Clear()
{
    // The old items and range filter are destroyed here, so a reference taken from Items() or
    // Extract() is dead after Clear() and after LoadParameter().
    m_items = std::make_unique<clsExportItems>();
    m_extract = std::make_unique<clsExtractData>();
    m_exportDir = DefaultExportDir();
    m_isUseHeader = true;
    m_dateTimeDelimiter = QStringLiteral(" ");
    m_isUseSec = false;
    m_isUse24 = false;
    m_isUseSensorOption = true;
}

bool clsExport::LoadParameter(const QString &path)
{
    Clear();
    // A path that is a folder does not count as missing: it goes on to the open, whose outcome
    // decides the result.
    if (!gFileExists(path) && !gFolderExists(path))
        return true;
    clsTextReader reader;
    try {
        const QString err = reader.OpenTextFile(path);
        if (!err.isEmpty())
            throw KvError(err);
        m_exportDir = gProfileReadText(reader);
        m_isUseHeader = gProfileReadBool(reader);
        m_extract->setIsUseRange(gProfileReadBool(reader));
        m_extract->setRangeStart(gProfileReadDateTime(reader));
        m_extract->setRangeEnd(gProfileReadDateTime(reader));
        m_dateTimeDelimiter = gProfileReadText(reader);
        m_isUseSec = gProfileReadBool(reader);
        m_isUse24 = gProfileReadBool(reader);
        m_isUseSensorOption = gProfileReadBool(reader);
        // Kept in a variable so that the reader is closed before returning, whether or not the
        // list was read.
        const bool ok = m_items->LoadList(reader);
        reader.CloseTextFile();
        return ok;
    } catch (const std::exception &e) {
        // The open itself may have failed, in which case there is nothing to close.
        if (reader.IsOpened())
            reader.CloseTextFile();
        gLogDebug.Add(1, QStringLiteral("clsExport.LoadParameter()Err = ") + gErrorDescription(e));
        gLogDebug.Add(1, QStringLiteral("filename=") + path);
        return false;
    }
}

bool clsExport::SaveParameter(const QString &path) const
{
    clsTextWriter writer;
    try {
        const QString err = writer.CreateTextFile(path);
        if (!err.isEmpty())
            throw KvError(err);
        gProfileWriteText(writer, m_exportDir);
        gProfileWriteBool(writer, m_isUseHeader);
        gProfileWriteBool(writer, m_extract->IsUseRange());
        gProfileWriteDateTime(writer, m_extract->RangeStart());
        gProfileWriteDateTime(writer, m_extract->RangeEnd());
        gProfileWriteText(writer, m_dateTimeDelimiter);
        gProfileWriteBool(writer, m_isUseSec);
        gProfileWriteBool(writer, m_isUse24);
        gProfileWriteBool(writer, m_isUseSensorOption);
        // A list that failed leaves the earlier file in place.
        if (!m_items->SaveList(writer))
            return false;
        writer.CloseTextFile();
        return true;
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("clsExport.SaveParameter()Err = ") + gErrorDescription(e));
        gLogDebug.Add(1, QStringLiteral("filename=") + path);
        return false;
    }
}
