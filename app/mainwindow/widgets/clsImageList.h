#pragma once

// The main window's shared small images (16 x 16), bound to the tree and
// the right-pane list. Images are numbered from 1 in a fixed order and
// reached by key; the tree and the lists keep the key of the image a node
// or row shows.

#include <QHash>
#include <QIcon>
#include <QString>
#include <QStringList>

class clsImageList
{
public:
    // "IMG_FOLDER_CLOSE", "IMG_FOLDER_OPEN", "IMG_SQR_BLUE", "IMG_SQR_RED",
    // "IMG_SQR_YELLOW", "IMG_SQR_PURPLE", "IMG_GRAPH", "IMG_ALARM",
    // "IMG_BADSTATUS", in this order.
    static const QStringList &Keys();
    // The key of image number lngIndex (from 1), or "".
    static QString KeyOf(qint32 lngIndex);
    // The image of a key; a null icon for an unknown key.
    QIcon Image(const QString &key) const;

private:
    mutable QHash<QString, QIcon> m_cache;
};
