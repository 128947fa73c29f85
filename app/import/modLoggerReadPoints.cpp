/*
 * Keeps logger read points in the saved-file cache under a kind of their own, keyed by the logger
 * file's name, so that they can outlast the program's run. Storing and finding share one fixed
 * field order, and a record that doesn't convert comes back as an unset point.
 */
#include "import/modLoggerReadPoints.h"

#include "model/clsSavedFileCache.h"

#include <QFile>

namespace {

const QString kKind = QStringLiteral("logger");

} // namespace

void gStoreLoggerReadPoint(const clsLinkTm::ReadPoint &point)
{
    if (!point.isSet() || clsSavedFileCache::Folder().isEmpty())
        return;
    // The order is the record's format. The change time stands last so that five-field records
    // keep their positions.
    clsSavedFileCache::StoreFields(
        kKind, point.file,
        {QByteArray::number(point.offset), QByteArray::number(point.inode), QByteArray::number(point.mtimeNs),
         QByteArray::number(quint64(point.check)),
         point.lastImport.isValid() ? QByteArray::number(point.lastImport.toMSecsSinceEpoch()) : QByteArray(),
         QByteArray::number(point.ctimeNs)});
}

clsLinkTm::ReadPoint gFindLoggerReadPoint(const QString &fileName)
{
    clsLinkTm::ReadPoint p;
    // A point of before the change time has five fields: its change time
    // is not known.
    const auto f = clsSavedFileCache::FindFields(kKind, fileName, 5, 6);
    if (!f)
        return p;
    // All start true because a five-field record never sets ok[5].
    bool ok[6] = {true, true, true, true, true, true};
    if (f->size() == 6)
        p.ctimeNs = f->at(5).toLongLong(&ok[5]);
    const qint64 offset = f->at(0).toLongLong(&ok[0]);
    p.inode = f->at(1).toULongLong(&ok[1]);
    p.mtimeNs = f->at(2).toLongLong(&ok[2]);
    p.check = size_t(f->at(3).toULongLong(&ok[3]));
    // An invalid import time was stored as empty text, which fails to convert here, so that point
    // is dropped.
    const qint64 ms = f->at(4).toLongLong(&ok[4]);
    if (!(ok[0] && ok[1] && ok[2] && ok[3] && ok[4] && ok[5]) || offset <= 0 || p.ctimeNs < 0)
        return clsLinkTm::ReadPoint();
    p.lastImport = QDateTime::fromMSecsSinceEpoch(ms);
    p.file = fileName;
    // Not stored, but derived again from the name.
    p.encodedFile = QFile::encodeName(fileName);
    p.offset = offset;
    return p;
}
