#pragma once

// What the right-pane list's row filler keeps between the rows it makes,
// owned by the list's model and living as long as it:
// - the latest row of each sensor with the display options applied, and
//   its date texts, kept across fills with the sensor's change stamp at
//   reading and read again once the stamp differs (a sensor that is gone
//   leaves its entry until the table is cleared for growing past the
//   register);
// - the flattened channel mappings of the sensor whose rows are being made;
// - what the rows of one sensor share (folder, name, type, colour, image
//   and the texts of each data type), made once while its rows follow each
//   other.
// BeginFill starts a pass: the last two are made anew for its first sensor.

#include "model/clsCsvLine.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

class clsLinkChs;
class clsSensor;

class clsListRowCache
{
public:
    struct LastLine
    {
        quint64 stamp = 0;
        clsCsvLine line;
        bool hasData = false;
        bool isDate = false;
        QString shortText, fullText;
    };
    struct DataType
    {
        qint32 type;
        QString typeAndName;   // sensor type & blank & data type name
        QString unit;
    };

    clsListRowCache();
    ~clsListRowCache();
    clsListRowCache(const clsListRowCache &) = delete;
    clsListRowCache &operator=(const clsListRowCache &) = delete;

    // A new pass over the rows: nothing of the sensor of the last pass is
    // taken for the next row's sensor.
    void BeginFill();

    // The latest row of the sensor at that change stamp.
    const LastLine &LastLineOf(const clsSensor &s, quint64 stamp);

    // The sensor's flattened channel mappings (nullptr without links).
    const clsLinkChs *LinksOf(const clsSensor &s);
    // Whether the flattening of the last LinksOf left a mapping out (and
    // logged it).
    bool LinksDropped() const { return m_linksDropped; }

    // Makes the shared texts of the sensor in its folder of that name;
    // False when they are already those of that sensor.
    bool TextsOf(const clsSensor &s, const QString &folder, bool autoMode);
    const QString &Folder() const { return m_folder; }
    const QString &Name() const { return m_name; }
    const QString &TypeName() const { return m_typeName; }
    qint32 Color() const { return m_color; }
    const QString &Image() const { return m_image; }
    const DataType &Type(qint32 t);

private:
    static void myRead(const clsSensor &s, LastLine &e);

    QHash<const clsSensor *, LastLine> m_lastLines;
    const clsSensor *m_lastSensor = nullptr;
    LastLine *m_last = nullptr;

    const clsSensor *m_linkSensor = nullptr;
    std::unique_ptr<clsLinkChs> m_chs;
    bool m_linksDropped = false;

    const clsSensor *m_textSensor = nullptr;
    QString m_folder, m_name, m_typeName, m_image;
    qint32 m_color = 0;
    std::vector<DataType> m_types;
};
