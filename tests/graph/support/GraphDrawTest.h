#pragma once

// A graph drawn for real: a test sensor with monitored values, a data
// buffer, one graph on a 96-dpi picture (15 twips a pixel) and helpers to
// find where a value or a time lands and what colour is there; and the
// same graph printed to a PDF whose words can be read back.

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmValues.h"
#include "alarm/modAlarm.h"
#include "core/modScreenUnits.h"
#include "graph/clsGraphChild.h"
#include "graph/clsPictureSurface.h"
#include "graph/clsPrinterSurface.h"
#include "model/clsCsvLines.h"
#include "model/clsSensorParts.h"

#include "DataDirTest.h"
#include "InkBox.h"
#include "PrintedPage.h"
#include "clsSensorTest.h"

#include <QColor>
#include <QImage>

#include <cmath>
#include <memory>

// The test sensor with monitored values of its own.
class GraphTestSensor : public clsSensorTest
{
public:
    explicit GraphTestSensor(qint32 points) : clsSensorTest(Layout{99, QStringLiteral("テスト計"), points, 1, false})
    {
        m_alarmValues.SetParent(this);
        qint32 i = 0;
        for (clsSensorPart *p : *Parts())
            p->setDepth(++i * 1.5);   // 1.5 m, 3 m, 4.5 m, ...
    }
    clsAlarmValues *AlarmValues() const override { return &m_alarmValues; }

    // A monitored value of a point with its limits per step (999999 for
    // none), at a level.
    clsAlarmValue *addLimits(qint32 point, std::initializer_list<std::pair<double, double>> upperLower,
                             qint32 level = 1)
    {
        clsAlarmValue *v = m_alarmValues.Add(point, 1);
        v->SyncToAlarmLevels(qint32(upperLower.size()) + 1);
        qint32 step = 0;
        for (const auto &[upper, lower] : upperLower) {
            v->setUpper(++step, upper);
            v->setLower(step, lower);
        }
        v->setLevel(level);
        return v;
    }

private:
    mutable clsAlarmValues m_alarmValues;
};

inline QDateTime gDt(int y, int mo, int d, int h = 0, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
}

class GraphDrawTest : public DataDirTest
{
protected:
    static constexpr qint32 kBlue = 0xFF0000;    // COLORREF of the default line colour
    static constexpr qint32 kGreen = 0x00FF00;

    void SetUp() override
    {
        DataDirTest::SetUp();
        useLevels(2, 0);
        makeGraph(1);
    }
    void TearDown() override
    {
        gAlarm.AlarmLevels().Clear();
        gAlarm.setAlarmMode(0);
        DataDirTest::TearDown();
    }

    // A new sensor of n points and a line graph of all of them on a 10-day
    // axis from 2024/05/01, U 10, D 0, in an area of 600 x 400 pixels.
    void makeGraph(qint32 points)
    {
        graph.reset();
        sensor = std::make_unique<GraphTestSensor>(points);
        graph = std::make_unique<clsGraphChild>();
        graph->setSensor(sensor.get());
        graph->setDataBuf(&rows);
        for (qint32 i = 0; i < points; ++i)
            graph->GraphUseChs().Add();
        graph->Area1().Set(300, 300, 9000, 6000);
        graph->setXTimeUnit("d");
        graph->setXTimeScale(10);
        graph->setXScaleL(gDt(2024, 5, 1));
        graph->setXScaleR(gDt(2024, 5, 11));
        graph->setHouganMode(0);
    }

    void useLevels(qint32 count, qint32 mode)
    {
        gAlarm.AlarmLevels().Clear();
        for (qint32 i = 0; i < count; ++i)
            gAlarm.AlarmLevels().Add();
        gAlarm.setAlarmMode(mode);
    }

    void row(const QString &text) { rows.AddLine2(text); }

    // Draws on a fresh picture of 640 x 460 pixels.
    const QImage &draw(qint32 mode = 3)
    {
        pic = std::make_unique<clsPictureSurface>(640, 460, 96, 96);
        graph->ProtGraph(*pic, mode, 1);
        image = pic->Image();
        return image;
    }

    // Prints on an A4 page and gives the page's words run together.
    QString printedText(qint32 mode = 2)
    {
        TestDataDir out;
        const QString path = out.file("graph.pdf");
        {
            const auto writer = gA4Writer(path, 600);
            clsPrinterSurface printer(*writer);
            graph->ProtGraph(printer, mode, 1);
            printer.EndDoc();
        }
        const std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(path);
        if (!doc || doc->numPages() != 1)
            return "<no page>";
        QString all;
        gWordBox(*doc->page(0), QString(), &all);
        words.clear();
        for (const auto &box : doc->page(0)->textList())
            words.append(box->text());
        return all;
    }

    // Where a time and a value of the last drawing lie, in pixels.
    int px(double twips) const { return int(std::lround(twips / 15)); }
    int xOf(const QDateTime &t) const
    {
        return px(graph->PlotArea().X + graph->TwipsPerMinute() * (graph->XScaleL().secsTo(t) / 60));
    }
    int yOf(double v) const
    {
        return px(graph->PlotArea().Y + (graph->YScaleU() - v) * graph->TwipsPerValue());
    }
    QRgb at(int x, int y) const { return image.pixel(x, y) & 0xFFFFFF; }
    static QRgb rgb(qint32 colorRef) { return gColorFromRef(colorRef).rgb() & 0xFFFFFF; }
    // Whether a colour is somewhere in a pixel rectangle.
    bool has(QRgb colour, const QRect &r) const
    {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (at(x, y) == colour)
                    return true;
        return false;
    }
    // Whether a colour is in the column x near the row y (line width and
    // rounding leave a pixel either way).
    bool near(QRgb colour, int x, int y) const { return has(colour, QRect(x, y - 2, 1, 5)); }

    clsCsvLines rows;
    std::unique_ptr<GraphTestSensor> sensor;
    std::unique_ptr<clsGraphChild> graph;
    std::unique_ptr<clsPictureSurface> pic;
    QImage image;
    QStringList words;
};
