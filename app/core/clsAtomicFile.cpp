#include "core/clsAtomicFile.h"

#include <cerrno>

#include <unistd.h>

clsAtomicFile::clsAtomicFile(const QString &path) : m_file(path)
{
    // Never write into the target itself, even where no temporary file can
    // be made beside it.
    m_file.setDirectWriteFallback(false);
}

clsAtomicFile::~clsAtomicFile()
{
    Cancel();
}

void clsAtomicFile::myFail(QFileDevice::FileError error, const QString &text)
{
    m_failed = true;
    m_error = error;
    m_errorString = text;
}

bool clsAtomicFile::Open()
{
    m_failed = false;
    m_error = QFileDevice::NoError;
    m_errorString.clear();
    // Unbuffered, so that a failed write is seen at once.
    if (m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return true;
    myFail(m_file.error(), m_file.errorString());
    return false;
}

bool clsAtomicFile::Write(const QByteArray &bytes)
{
    if (m_failed || !m_file.isOpen())
        return false;
    if (m_file.write(bytes) == bytes.size() && m_file.error() == QFileDevice::NoError)
        return true;
    myFail(m_file.error() == QFileDevice::NoError ? QFileDevice::WriteError : m_file.error(),
           m_file.errorString());
    return false;
}

bool clsAtomicFile::Commit()
{
    if (!m_file.isOpen())
        return false;
    if (m_failed) {
        Cancel();
        return false;
    }
    if (::fsync(m_file.handle()) != 0) {
        const int err = errno;
        myFail(QFileDevice::WriteError, qt_error_string(err));
        Cancel();
        return false;
    }
    if (!m_file.commit()) {
        myFail(m_file.error() == QFileDevice::NoError ? QFileDevice::RenameError : m_file.error(),
               m_file.errorString());
        return false;
    }
    return true;
}

void clsAtomicFile::Cancel()
{
    if (!m_file.isOpen())
        return;
    m_file.cancelWriting();
    m_file.commit();   // after cancelWriting: removes the temporary file
}

bool clsAtomicFile::Replace(const QByteArray &bytes, bool *failedAtOpen)
{
    const bool opened = Open();
    if (failedAtOpen)
        *failedAtOpen = !opened;
    return opened && Write(bytes) && Commit();
}
