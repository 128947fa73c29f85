/*
 * Saves the row filler from reading and formatting the same sensor data for every row. Latest rows
 * are kept by sensor address and checked by stamp; the mappings and shared texts belong to one
 * sensor at a time and are replaced when another comes. A pass begins with BeginFill, and TextsOf
 * must precede Type.
 */
#include "mainwindow/widgets/clsListRowCache.h"

#include "core/modDateText.h"
#include "import/clsLinkChs.h"
#include "import/clsLinkTm.h"
#include "import/clsLinkTms.h"
#include "import/modSensorLinks.h"
#include "model/clsSensors.h"

clsListRowCache::clsListRowCache() = default;
clsListRowCache::~clsListRowCache() = default;

void clsListRowCache::BeginFill()
{
    m_lastSensor = nullptr;
    m_last = nullptr;
    m_linkSensor = nullptr;
    m_chs.reset();
    m_linksDropped = false;
    m_textSensor = nullptr;
    m_types.clear();
}

const clsListRowCache::LastLine &clsListRowCache::LastLineOf(const clsSensor &s, quint64 stamp)
{
    if (&s == m_lastSensor && m_last->stamp == stamp)
        return *m_last;
    // Must come before m_last is taken, since it points into this table. With 10 sensors the table
    // is cleared once it holds more than 36 entries.
    if (m_lastLines.size() > 2 * qsizetype(gSensors.Count()) + 16)
        m_lastLines.clear();
    m_lastSensor = &s;
    m_last = &m_lastLines[&s];
    // A new entry also has stamp 0, so a stamp of 0 cannot show that it was read and forces a
    // reading.
    if (m_last->stamp != stamp || stamp == 0) {
        myRead(s, *m_last);
        m_last->stamp = stamp;
    }
    return *m_last;
}

void clsListRowCache::myRead(const clsSensor &s, LastLine &e)
{
    e.line = clsCsvLine(s.GetLastLine(true));
    e.hasData = false;
    e.isDate = false;
    if (e.line.ChCount() < 0)
        return;
    // The date-time part read once (a quoted one through the line's own
    // reading); a zero date counts as no data.
    const QStringView part = e.line.ItemView(0);
    QDateTime t;
    const bool plain = !part.contains(QLatin1Char('"')) && clsCsvLine::ParseDateTimeText(part, t);
    e.isDate = plain || e.line.DateTimePartIsDate();
    if (e.isDate) {
        if (!plain)
            t = e.line.DateTime();
        // A zero date still sets isDate and both texts. When the part is no date the texts are not
        // touched, so check isDate before using them.
        e.hasData = !gIsZeroDate(t);
        e.shortText = t.toString(QStringLiteral("MM/dd hh:mm"));
        e.fullText = t.toString(QStringLiteral("yyyy/MM/dd hh:mm"));
    } else {
        e.hasData = !part.isEmpty();
    }
}

const clsLinkChs *clsListRowCache::LinksOf(const clsSensor &s)
{
    if (&s != m_linkSensor) {
        m_linkSensor = &s;
        m_chs = s.LinkTms() ? gFlattenLinkChannels(*s.LinkTms()) : nullptr;
        qint32 all = 0;
        if (s.LinkTms()) {
            for (const clsLinkTm *tm : *s.LinkTms())
                all += tm->LinkChs().Count();
        }
        // Tables of 3 and 2 mappings that flatten to 4 channels set this flag.
        m_linksDropped = m_chs && m_chs->Count() < all;
    }
    return m_chs.get();
}

bool clsListRowCache::TextsOf(const clsSensor &s, const QString &folder, bool autoMode)
{
    // Only the sensor is compared; a changed folder or autoMode takes effect after BeginFill or
    // another sensor.
    if (&s == m_textSensor)
        return false;
    m_textSensor = &s;
    m_folder = folder;
    m_name = s.Name();
    m_typeName = s.SensorTypeName();
    m_color = s.NameColor();
    m_image = s.IsAutoImport() && autoMode ? QStringLiteral("IMG_SQR_RED") : QStringLiteral("IMG_SQR_BLUE");
    m_types.clear();
    return true;
}

const clsListRowCache::DataType &clsListRowCache::Type(qint32 t)
{
    for (const DataType &d : m_types) {
        if (d.type == t)
            return d;
    }
    // Adding can move the vector's elements, so a returned reference holds only until the next
    // call.
    m_types.push_back({t, m_typeName + QLatin1Char(' ') + m_textSensor->DataTypeName(t), m_textSensor->Unit(t)});
    return m_types.back();
}
