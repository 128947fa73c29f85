/*
 * Keeps the settings, web masks and last data row common to sensors in memory, and makes or
 * deletes the sensor's folder, whose path is built from the data folder and the sensor ID. Folder
 * work runs as a lambda inside myFolderWork, which checks the ID first and turns exceptions into
 * log lines and False; a bad data type number, by contrast, throws to the caller. The last row is
 * held parsed and travels as text or through the "LastLine" section of an ini file. Setters touch
 * m_stamp before they change anything, so a call that throws can still move the stamp.
 */
#include "model/clsSensorBase.h"

#include "core/KvError.h"
#include "core/clsIndexedNames.h"
#include "core/clsIniFile.h"
#include "core/clsTextWriter.h"
#include "core/modBitMask.h"
#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "model/modSensorFactory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVarLengthArray>
#include <QStringBuilder>

#include <filesystem>
#include <functional>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Stands in for the date wherever a row has none: in a new object, after a reset and for a missing
// ini key.
const QString kZeroDateText = QStringLiteral("1899/12/30 00:00");

fs::path myFsPath(const QString &path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

QString myErrText(const std::error_code &ec, const fs::path &p)
{
    return QString::fromStdString(ec.message()) + QStringLiteral(": ")
           + QFile::decodeName(QByteArray::fromStdString(p.string()));
}

// Deletes the contents of a folder, then the folder: symbolic links are
// removed as links (never followed), a file without write permission stops
// the deletion.
void myRemoveTree(const fs::path &dir)
{
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec)
        throw KvError(myErrText(ec, dir));
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            throw KvError(myErrText(ec, dir));
        const fs::path p = it->path();
        // symlink_status describes the link itself, so a link to a folder fails the is_directory
        // test and is removed as a single entry.
        const fs::file_status st = fs::symlink_status(p, ec);
        if (ec)
            throw KvError(myErrText(ec, p));
        if (fs::is_directory(st)) {
            myRemoveTree(p);
            continue;
        }
        // On POSIX systems deleting a file needs write permission on its folder, not on the file,
        // so remove() alone would not stop here. Links are exempt because their own mode bits say
        // nothing about the target.
        if (!fs::is_symlink(st) && (st.permissions() & fs::perms::owner_write) == fs::perms::none)
            throw KvError(QStringLiteral("書き込みできません: ")
                          + QFile::decodeName(QByteArray::fromStdString(p.string())));
        // remove() returns false without an error code when the entry is already gone; that counts
        // as a failure too.
        if (!fs::remove(p, ec) || ec)
            throw KvError(myErrText(ec, p));
    }
    // A failed increment makes the iterator equal to end, which leaves the loop as if the folder
    // were finished. This test tells the two apart before the folder itself is removed.
    if (ec)
        throw KvError(myErrText(ec, dir));
    if (!fs::remove(dir, ec) || ec)
        throw KvError(myErrText(ec, dir));
}

// Removes a folder this object has just made, with what was put in it.
void myRemoveTreeQuietly(const fs::path &dir)
{
    try {
        myRemoveTree(dir);
    } catch (const std::exception &) {
        // the failure that made the folder go is the one reported
    }
}

} // namespace

clsSensorBase::clsSensorBase()
    : m_baseTime(gZeroDate()), m_lastLine(kZeroDateText)
{
}

clsSensorBase::~clsSensorBase() = default;

bool clsSensorBase::IsValidSensorID(QStringView id)
{
    // The length test comes first so that id[2] to id[5] exist. "PH0012" passes, "PH012" fails on
    // length and "PH00/2" on the digit range, which also rejects digits of other scripts.
    if (id.size() != 6 || !gSensorTypeInfoOfId(id))
        return false;
    for (qsizetype i = 2; i < 6; ++i)
        if (id[i] < QLatin1Char('0') || id[i] > QLatin1Char('9'))
            return false;
    return true;
}

QString clsSensorBase::DataDir() const
{
    // No separator is put between the two parts, so the data folder text has to bring its own. The
    // result ends in a slash, which the folder operations chop off before making an fs::path.
    return gGetDataDir() % m_sensorID % QLatin1Char('/');
}

QString clsSensorBase::DataDirFile(QLatin1String name) const
{
    return gGetDataDir() % m_sensorID % QLatin1Char('/') % name;
}

QString clsSensorBase::FileNameData() const
{
    return DataDirFile(QLatin1String("j_data.csv"));
}

QString clsSensorBase::FileNameSensorMemo() const
{
    return DataDirFile(QLatin1String("sensor_memo.txt"));
}

void clsSensorBase::myLogDirError(const char *member, const QString &description) const
{
    gLogDebug.Add(1, QStringLiteral("clsSensor.") + QLatin1String(member) + QStringLiteral("() Err = ")
                         + description);
    gLogDebug.Add(1, QStringLiteral("DataDir = ") + DataDir());
}

bool clsSensorBase::myFolderWork(const char *member, const std::function<void()> &work) const
{
    try {
        // the ID becomes a path: only a well-formed one names a direct child
        // of the data folder
        if (!IsValidSensorID(m_sensorID))
            throw KvError(QStringLiteral("SensorIDが不正です: ") + m_sensorID);
        // With an empty data folder the path would be just the ID, relative to the current
        // directory.
        if (gGetDataDir().isEmpty())
            throw KvError(QStringLiteral("データフォルダが設定されていません。"));
        // Work reports failure only by throwing; a plain return, even an early one, counts as
        // success.
        work();
        return true;
    } catch (const std::exception &e) {
        myLogDirError(member, gErrorDescription(e));
    }
    return false;
}

bool clsSensorBase::CreateDataDir()
{
    return myFolderWork("CreateDataDir", [this] {
        const QString dir = DataDir();
        // An existing folder gives True and is left as it is, even when it has no memo file.
        if (QFileInfo(dir).isDir())
            return;
        // mkdir makes one level only, so the data folder itself must already exist.
        if (!QDir().mkdir(dir))
            throw KvError(QStringLiteral("フォルダを作成できません。"));
        // A folder without its memo file is taken away again, so that the ID
        // is not held by an empty folder.
        try {
            clsTextWriter writer;
            // The writer reports failure as text; throwing it leads into the cleanup below.
            const QString err = writer.CreateTextFile(FileNameSensorMemo());
            if (!err.isEmpty())
                throw KvError(err);
            writer.WriteLine(QString());
            writer.CloseTextFile();
        } catch (...) {
            QString made = dir;
            made.chop(1);
            myRemoveTreeQuietly(myFsPath(made));
            throw;
        }
    });
}

bool clsSensorBase::DeleteDataDir()
{
    return myFolderWork("DeleteDataDir", [this] {
        QString dir = DataDir();
        // With a trailing slash the system would resolve a link at this place and report its
        // target; without it the link is seen and refused below.
        dir.chop(1);
        const fs::path p = myFsPath(dir);
        std::error_code ec;
        const fs::file_status st = fs::symlink_status(p, ec);
        // Any failure to read the status, not just a missing folder, is reported as path not
        // found.
        if (ec || !fs::exists(st))
            throw KvError(KvMsg::PathNotFound());
        if (fs::is_symlink(st) || !fs::is_directory(st))
            throw KvError(QStringLiteral("フォルダではありません。"));
        myRemoveTree(p);
    });
}

void clsSensorBase::SensorOptionBackup()
{
    m_stamp.Touch();
    // Calls may nest, and only the outermost one saves. After Backup, Backup, Restore, Restore the
    // depth runs 1, 2, 1, 0 and the options return at the last step; saving at depth 1 would
    // overwrite them with the cleared values.
    if (m_backupDepth++ == 0) {
        m_savedStartValue = m_isUseStartValue;
        m_savedRuiseki = m_isUseRuiseki;
        m_savedAltitude = m_isUseAltitude;
    }
    m_isUseStartValue = false;
    m_isUseRuiseki = false;
    m_isUseAltitude = false;
}

void clsSensorBase::SensorOptionRestore()
{
    m_stamp.Touch();
    // A restore without a backup must not copy the saved fields, which would still hold False or
    // an older state.
    if (m_backupDepth == 0)
        return;
    if (--m_backupDepth == 0) {
        m_isUseStartValue = m_savedStartValue;
        m_isUseRuiseki = m_savedRuiseki;
        m_isUseAltitude = m_savedAltitude;
    }
}

QString clsSensorBase::GetLastLine(bool) const
{
    return m_lastLine.Line();
}

void clsSensorBase::SetLastLine(const QString &strTemp)
{
    m_stamp.Touch();
    if (strTemp.isEmpty()) {
        // A negative ChCount is treated as a row without a date, so a fresh row takes its place;
        // otherwise the value cells survive the reset.
        if (m_lastLine.ChCount() < 0)
            m_lastLine = clsCsvLine();
        m_lastLine.setDateTimeByText(kZeroDateText);
        return;
    }
    m_lastLine.setLine(strTemp);
}

QString clsSensorBase::LastLineText(qint32 cols) const
{
    if (m_lastLine.ChCount() == cols)
        return m_lastLine.Line();
    // Works on a copy, since the stored row must keep its own cell count. A row of 5 cells asked
    // for 3 loses the last two in the returned text only.
    clsCsvLine line = m_lastLine;
    if (line.ChCount() < 0)
        line.setDateTimeByText(kZeroDateText);
    line.setChCount(cols < 0 ? 0 : cols);
    return line.Line();
}

void clsSensorBase::LoadLastLine(clsIniFile &objIniFile, qint32 cols)
{
    m_stamp.Touch();
    objIniFile.setSection(QStringLiteral("LastLine"));
    clsIniBatch batch(objIniFile);   // every key from one checked copy of the file
    // The row is made as one text from where each value stands in the
    // file (the views stay valid while the batch reads): a missing date is
    // the zero date, a missing cell empty.
    QVarLengthArray<QStringView, 64> items;
    // Item 0 is the date and item i is Col_i, so cols = 2 gives three items; a negative cols
    // leaves just the date.
    items.reserve(1 + qMax(cols, 0));
    QStringView value;
    items.append(objIniFile.TryReadView(u"LastLineDateTime", value) ? value : QStringView(kZeroDateText));
    // The column keys are made once for every sensor that loads.
    KV_LOADER_THREAD_LOCAL clsIndexedNames keys(u"Col_");
    for (qint32 i = 1; i <= cols; ++i)
        items.append(objIniFile.TryReadView(keys(i), value) ? value : QStringView());
    clsCsvLine line;
    // The views are used up here, while the batch is still alive. The stored row is replaced only
    // afterwards, so an exception while reading leaves it intact.
    line.setItems(items);
    m_lastLine = std::move(line);
}

bool clsSensorBase::SaveLastLine(clsIniFile &objIniFile, qint32 cols) const
{
    objIniFile.setSection(QStringLiteral("LastLine"));
    clsIniBatch batch(objIniFile);
    const QString dateText = m_lastLine.ChCount() < 0 ? kZeroDateText : m_lastLine.DateTimeByText();
    bool ok = objIniFile.WriteStr(QStringLiteral("LastLineDateTime"), dateText);
    thread_local clsIndexedNames keys(u"Col_");
    for (qint32 i = 1; i <= cols; ++i)
        ok = objIniFile.WriteStr(keys(i), m_lastLine.ItemView(i)) && ok;
    return batch.result() && ok;
}

qint32 clsSensorBase::myCheckDataType(qint32 lngDataType) const
{
    // Data types count from 1: with three masks, 1 to 3 become 0 to 2, and 0 or 4 throws. While
    // the count is 0, every number throws.
    if (lngDataType < 1 || lngDataType > WebDataTypeCount())
        throw KvError(KvMsg::IndexOutOfRange());
    return lngDataType - 1;
}

bool clsSensorBase::WebPermission(qint32 lngGroupIndex) const
{
    return gTestBit(m_webMask, lngGroupIndex);
}

void clsSensorBase::setWebPermission(qint32 lngGroupIndex, bool bTemp)
{
    m_stamp.Touch();
    // gSetBit returns the new mask, so when it throws the assignment is never reached and the old
    // mask stays.
    m_webMask = gSetBit(m_webMask, lngGroupIndex, bTemp);
}

bool clsSensorBase::WebDataTypePermission(qint32 lngDataType, qint32 lngGroupIndex) const
{
    return gTestBit(m_webDataTypeMasks[size_t(myCheckDataType(lngDataType))], lngGroupIndex);
}

void clsSensorBase::setWebDataTypePermission(qint32 lngDataType, qint32 lngGroupIndex, bool bTemp)
{
    m_stamp.Touch();
    qint32 &mask = m_webDataTypeMasks[size_t(myCheckDataType(lngDataType))];
    mask = gSetBit(mask, lngGroupIndex, bTemp);
}

qint32 clsSensorBase::WebDataTypePermissionNum(qint32 lngDataType) const
{
    return m_webDataTypeMasks[size_t(myCheckDataType(lngDataType))];
}

void clsSensorBase::setWebDataTypePermissionNum(qint32 lngDataType, qint32 mask)
{
    m_stamp.Touch();
    // The mask is stored as given; only the data type number is checked.
    m_webDataTypeMasks[size_t(myCheckDataType(lngDataType))] = mask;
}

void clsSensorBase::setWebDataTypeCount(qint32 n)
{
    m_stamp.Touch();
    // A negative n counts as 0. Shrinking forgets masks: going from 3 to 1 and back to 3 gives the
    // second and third 255 again.
    m_webDataTypeMasks.resize(size_t(n < 0 ? 0 : n), 255);
}
