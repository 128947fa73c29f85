/*
 * Keeps a combo box in step with a folder of profile files. LoadList rebuilds the entries from the
 * folder; the other methods find entries by text through myFind and files by folder plus name. The
 * object does not remember the kind, so a caller must pass the one the list was loaded for.
 * SetControl has to come before any use of the list, as the pointer starts null. Errors in the
 * file work are thrown, then caught in the same public method, logged and returned as false.
 */
#include "export/widgets/clsExportProfiles.h"

#include "core/KvError.h"
#include "core/clsAtomicFile.h"
#include "core/clsTextReader.h"
#include "core/clsTextWriter.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modMyApp.h"
#include "export/clsExport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSignalBlocker>

// Gives the 0-based position of the first equal entry, or -1. With duplicate names, later entries
// are out of reach of Rename, Remove and SelectItem.
qint32 clsExportProfiles::myFind(const QString &name) const
{
    for (int i = 0; i < m_combo->count(); ++i)
        if (m_combo->itemText(i) == name)
            return i;
    return -1;
}

// The result is true or a KvError, never false, so both callers ignore it but must call this
// inside their try.
bool clsExportProfiles::myEnsureFolder(qint32 kind)
{
    const QString dir = gGetExportProfileDir(kind);
    if (dir.isEmpty())
        throw KvError(KvMsg::PathNotFound());
    if (gFolderExists(dir))
        return true;
    const QString err = gCreateFolder(dir);
    if (!err.isEmpty())
        throw KvError(err);
    return true;
}

bool clsExportProfiles::LoadList(qint32 kind)
{
    // Declared outside the try so that the handler can still close the file when reading throws.
    clsTextReader reader;
    try {
        const QString dir = gGetExportProfileDir(kind);
        // Filling the list selects nothing; only the selection below is a
        // selection change.
        QSignalBlocker quiet(m_combo);
        m_combo->clear();
        // With no folder yet, the list is the default profile alone, and this counts as success.
        if (dir.isEmpty() || !gFolderExists(dir)) {
            m_combo->addItem(DefaultProfileName());
            m_combo->setCurrentIndex(-1);
            quiet.unblock();
            SelectItem(DefaultProfileName());
            return true;
        }
        const QString last = QString::fromLatin1(LastProfileFileName);
        QStringList names;
        for (const QString &f : QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
            if (f == last)
                continue;
            if (clsAtomicFile::IsTemporaryFileName(f))
                continue;
            names.append(f);
        }
        // The added default entry comes after the sorted names; when a file has that name, the
        // entry keeps its sorted place.
        if (!names.contains(DefaultProfileName()))
            names.append(DefaultProfileName());
        m_combo->addItems(names);
        // Filling an empty combo box makes entry 0 current. Without this reset, selecting entry 0
        // below would be no change and send no signal, and SelectItem would not fall back to the
        // default. Example: files A and B with last name X give entries A, B, default; X is not
        // found, the index is still -1, so entry 2 is selected.
        m_combo->setCurrentIndex(-1);
        quiet.unblock();
        QString lastName = DefaultProfileName();
        const QString lastPath = dir + last;
        if (gFileExists(lastPath)) {
            // An empty or unreadable file names the default profile.
            if (reader.OpenTextFile(lastPath).isEmpty()) {
                if (!reader.AtEndOfFile()) {
                    const QString line = reader.ReadLine();
                    if (!line.isEmpty())
                        lastName = line;
                }
                reader.CloseTextFile();
            }
        }
        SelectItem(lastName);
        return true;
    } catch (const std::exception &e) {
        if (reader.IsOpened())
            reader.CloseTextFile();
        gLogDebug.Add(1, QStringLiteral("clsExportProfiles.LoadList()Err = ") + gErrorDescription(e));
        return false;
    }
}

bool clsExportProfiles::SaveLastProfileName(const QString &name, qint32 kind)
{
    try {
        myEnsureFolder(kind);
        clsTextWriter writer;
        const QString err = writer.CreateTextFile(gGetExportProfileDir(kind) + QString::fromLatin1(LastProfileFileName));
        if (!err.isEmpty())
            throw KvError(err);
        writer.WriteLine(name);
        writer.CloseTextFile();
        return true;
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("clsExportProfiles.SaveLastProfile()Err = ") + gErrorDescription(e));
        return false;
    }
}

bool clsExportProfiles::SaveProfile(const QString &name, qint32 kind, const clsExport &settings)
{
    try {
        myEnsureFolder(kind);
        return settings.SaveParameter(GetFullPathFileName(name, kind));
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("clsExportProfiles.SaveProfile()Err = ") + gErrorDescription(e));
        return false;
    }
}

// The fallback runs only while nothing is selected; an unknown name never moves an existing
// selection.
void clsExportProfiles::SelectItem(const QString &name)
{
    const qint32 at = myFind(name);
    if (at >= 0) {
        m_combo->setCurrentIndex(at);
        return;
    }
    if (m_combo->currentIndex() < 0) {
        const qint32 def = myFind(DefaultProfileName());
        if (def >= 0)
            m_combo->setCurrentIndex(def);
    }
}

bool clsExportProfiles::NameExists(const QString &name) const
{
    return myFind(name) >= 0;
}

// Adds the entry only, without a check for duplicates: NameExists answers that, and SaveProfile
// makes the file.
void clsExportProfiles::Add(const QString &name)
{
    m_combo->addItem(name);
}

bool clsExportProfiles::Rename(const QString &oldName, const QString &newName, qint32 kind)
{
    const qint32 at = myFind(oldName);
    if (at < 0)
        return false;
    try {
        m_combo->setItemText(at, newName);
        const QString from = GetFullPathFileName(oldName, kind);
        const QString to = GetFullPathFileName(newName, kind);
        if (!gFileExists(from))
            throw KvError(KvMsg::FileNotFound());
        // Refuses any existing target, a folder included, so that no other profile is replaced.
        if (QFileInfo::exists(to))
            throw KvError(QStringLiteral("既に同名のファイルが存在しています。"));
        QFile file(from);
        if (!file.rename(to))
            throw KvError(file.errorString());
        return true;
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("clsExportProfiles.Rename()Err = ") + gErrorDescription(e));
        return false;
    }
}

bool clsExportProfiles::Remove(const QString &name, qint32 kind)
{
    const qint32 at = myFind(name);
    if (at < 0)
        return false;
    try {
        m_combo->removeItem(at);
        const QString path = GetFullPathFileName(name, kind);
        // A listed profile need not have a file, as the added default shows; then removing the
        // entry is enough.
        if (gFileExists(path)) {
            QFile file(path);
            // A read-only file cannot be deleted on Windows, so the owner's write permission is
            // added first.
            file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
            if (!file.remove())
                throw KvError(file.errorString());
        }
        return true;
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("clsExportProfiles.Remove()Err = ") + gErrorDescription(e));
        return false;
    }
}

// Plain joining: the folder text must end with a separator. LoadList builds the last-profile path
// the same way.
QString clsExportProfiles::GetFullPathFileName(const QString &name, qint32 kind)
{
    return gGetExportProfileDir(kind) + name;
}
