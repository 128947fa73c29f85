#pragma once

// The toolbar's images (24 x 24), drawn by the program itself and reached
// by key: "IMG_LOG", "IMG_IMPORT", "IMG_EXPORT", "IMG_PROPERTY",
// "IMG_EDIT1", "IMG_EDIT2", "IMG_AUTO_ON", "IMG_AUTO_OFF",
// "IMG_AUTO_OPTION", "IMG_LIST", "IMG_GRAPH", "IMG_XBB", "IMG_XB",
// "IMG_XF", "IMG_XFF", "IMG_FITY", "IMG_FITX".

#include <QHash>
#include <QIcon>
#include <QString>
#include <QStringList>

class clsImageListToolBar
{
public:
    static const QStringList &Keys();
    // The image of a key; a null icon for an unknown key.
    QIcon Image(const QString &key) const;

private:
    mutable QHash<QString, QIcon> m_cache;
};
