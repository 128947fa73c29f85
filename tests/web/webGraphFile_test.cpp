/*
 * Checks that the written graph files carry enough to draw a sensor's page again. One test runs
 * the web output, parses a graph file into plain maps, builds a second page from those maps and
 * the copied data file, and compares its picture with the page built directly from the sensor. The
 * other calls the XML writer on small pages made by hand and checks the text of the filter's base
 * time and of a page without graphs.
 */
#include "WebOutputTest.h"

#include "core/modCp932.h"
#include "core/modDateText.h"
#include "core/modNumberText.h"
#include "graph/clsGraphChild.h"
#include "graph/clsGraphFrame.h"
#include "graph/clsGraphUseChs.h"
#include "graph/clsPictureSurface.h"
#include "model/clsBaseLines.h"
#include "model/clsCsvLines.h"
#include "model/clsExtractData.h"
#include "model/clsSensors.h"
#include "web/modWebAsp.h"
#include "web/modWebGraphFiles.h"
#include "web/modWebXml.h"

#include <QColor>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QXmlStreamReader>

#include <memory>
#include <vector>

namespace {

// One <graph> of a graph file as the viewer reads it: its elements, its
// channels and base lines, each a map of element names to values.
struct ViewerGraph
{
    QHash<QString, QString> values;
    std::vector<QHash<QString, QString>> channels;
    std::vector<QHash<QString, QString>> baseLines;
};

// The elements that come before the first graph, such as the time axis, and then the graphs in
// file order.
struct ViewerPage
{
    QHash<QString, QString> values;
    std::vector<ViewerGraph> graphs;
};

// Flattens the XML in one pass: a single pointer says which map takes the next plain element, and
// each opening graph, channel or base line moves it. The pointer does not move back when a channel
// ends, so a graph's own elements have to precede its first channel or base line.
ViewerPage myReadGraphFile(const QByteArray &bytes)
{
    ViewerPage page;
    // The bytes are decoded here, so the reader gets characters and needs no encoding of its own.
    QXmlStreamReader xml(gFromCp932(bytes));
    QHash<QString, QString> *target = &page.values;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QString name = xml.name().toString();
        if (name == u"graph") {
            // Growing the vector may move the earlier graphs and leave the old pointer dangling;
            // the next line replaces it before it is used again.
            page.graphs.emplace_back();
            target = &page.graphs.back().values;
        } else if (name == u"graph_ch") {
            target = &page.graphs.back().channels.emplace_back();
        } else if (name == u"baseline") {
            target = &page.graphs.back().baseLines.emplace_back();
        } else if (name != u"lumo" && name != u"graph_frame") {
            // This reads on to the element's end tag and accepts text only. The two wrappers
            // excluded above hold child elements, so reading them this way would raise an error.
            target->insert(name, xml.readElementText());
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return page;
}

// A missing or unreadable number becomes -1e300, a value no real scale has, so it can't pass for a
// genuine 0.
double myReal(const QHash<QString, QString> &v, const char *name)
{
    return gTextToDouble(v.value(QString::fromLatin1(name))).value_or(-1e300);
}

// Missing or malformed text gives 0 here, unlike in myReal.
qint32 myInt(const QHash<QString, QString> &v, const char *name)
{
    return v.value(QString::fromLatin1(name)).toInt();
}

// Only the exact text "1" counts as true; a missing element is false.
bool myBool(const QHash<QString, QString> &v, const char *name)
{
    return v.value(QString::fromLatin1(name)) == u"1";
}

// Builds the page a viewer would draw: the settings of the file, the data of
// the copied data file.
void myBuildViewerPage(const ViewerPage &file, clsGraphFrame &page, clsCsvLines &buffer)
{
    page.setXTimeScale(myInt(file.values, "XTimeScale"));
    page.setXTimeUnit(file.values.value("XTimeUnit"));
    page.setXTimeOption(1);
    for (const ViewerGraph &g : file.graphs) {
        clsSensor *sensor = gSensors.Item(g.values.value("Sid"));
        // A fatal assertion leaves just this function, with the page half built, so the caller has
        // to test HasFatalFailure() before drawing.
        ASSERT_NE(sensor, nullptr);
        clsGraphChild *c = page.GraphChilds().Add(sensor, myInt(g.values, "GraphType"), false);
        // Every graph on the page is given the same buffer, which belongs to the caller and has to
        // exist while the page is drawn.
        c->setDataBuf(&buffer);
        c->setGraphTemplate(myInt(g.values, "GraphTemplateType"));
        c->setTitle(gXmlUnescape(g.values.value("Title")));
        c->setDataType(myInt(g.values, "DataType"));
        c->setYScaleU(myReal(g.values, "YScaleU"));
        c->setYScaleD(myReal(g.values, "YScaleD"));
        c->setYScaleDiv1(myReal(g.values, "YScaleDiv1"));
        c->setYScaleDiv2(myReal(g.values, "YScaleDiv2"));
        c->setXBarWidth(myInt(g.values, "XBarWidth"));
        c->setHouganMode(myInt(g.values, "HouganMode"));
        c->setHouganDivX(myInt(g.values, "HouganDivX"));
        c->setHouganDivY(myInt(g.values, "HouganDivY"));
        c->setValuePerHougan(myReal(g.values, "ValuePerHougan"));
        c->setIsUseStartValue(myBool(g.values, "IsUseStartValue"));
        c->setIsUseRuiseki(myBool(g.values, "IsUseRuiseki"));
        c->setIsUseLastDepth(myBool(g.values, "IsUseLastDepth"));
        c->setIsUseAltitude(myBool(g.values, "IsUseAltitude"));
        c->Extract().setIsUseInterval(myBool(g.values, "ExtIsUseInterval"));
        c->Extract().setInterval(qint16(myInt(g.values, "ExtInterval")));
        // A channel is labelled as "lumo.xml" describes its point.
        for (const auto &chFile : g.channels) {
            clsGraphUseCh *ch = c->GraphUseChs().Add();
            ch->setIndex(myInt(chFile, "PartIndex"));
            // The name comes from the sensor and not from the graph file. The index is set first
            // because it is read back here to choose the part.
            ch->setName(sensor->SensorPartName(ch->Index()));
            ch->setIsUse(myBool(chFile, "IsUse"));
            ch->setLineColor(myInt(chFile, "LineColor"));
        }
        for (const auto &b : g.baseLines) {
            clsBaseLine *line = c->BaseLines().Add();
            line->setName(b.value("Name"));
            line->setValue(myReal(b, "Value"));
            line->setColor(myInt(b, "Color"));
        }
    }
}

} // namespace

// The graph file and the data copy are all a viewer has: the page built
// from them draws as the sensor's own page does.
TEST_F(WebOutputTest, AGraphFileDrawsAsTheSensorPage)
{
    // Writes both files the viewer side needs, the graph file and the data copy.
    gExecWebOutput();
    clsSensor *wl = gSensors.Item("WL0001");

    clsGraphFrame own;
    wl->CreateBuiltInGraph(own, 1, true);
    clsGraphFrame viewer;
    clsCsvLines copied;
    copied.setFileName(web.file("data_wl0001.csv"));
    ASSERT_TRUE(copied.LoadFromFile());
    myBuildViewerPage(myReadGraphFile(webFile("graph_wl0001_1.xml")), viewer, copied);
    if (HasFatalFailure())
        return;
    // myBuildViewerPage sets no display size, so it is taken from the sensor's page; pictures of
    // different sizes could never be equal.
    viewer.setDisplaySizeW(own.DisplaySizeW());
    viewer.setDisplaySizeH(own.DisplaySizeH());

    QImage images[2];
    clsGraphFrame *pages[2] = {&own, &viewer};
    // Both pages go through the same calls with the same arguments, so a difference in the
    // pictures comes from the pages themselves.
    for (int i = 0; i < 2; ++i) {
        clsPictureSurface pic(1, 1, 96, 96);
        pages[i]->InitXScale();
        pages[i]->SetAlarmLineEnabled(false, 0);
        pages[i]->ProtGraphs(pic, 3, 1);
        // One common format without transparency makes the comparison below one of colours.
        images[i] = pic.Image().convertToFormat(QImage::Format_RGB32);
    }
    // Saved ahead of the checks, so both pictures are there to look at when they differ.
    images[0].save(QDir::current().filePath("web_graph_sensor_page.png"));
    images[1].save(QDir::current().filePath("web_graph_viewer_page.png"));
    ASSERT_FALSE(images[0].isNull());
    EXPECT_EQ(images[0], images[1]);
    // The data line itself is drawn (blue), not only the frame.
    qint64 blue = 0;
    // Each comparison adds 1 for a pixel of exactly pure blue and 0 otherwise; blended edge pixels
    // don't count. Two equally empty pages would pass the equality check above, but not this one.
    for (int y = 0; y < images[1].height(); ++y)
        for (int x = 0; x < images[1].width(); ++x)
            blue += images[1].pixelColor(x, y) == QColor(0, 0, 255);
    EXPECT_GT(blue, 0);
}

// The filter's base: the time of day for minute and hour intervals (up to
// 1440 minutes), else the base date-time; midnight is written as the date.
TEST(WebGraphFileText, FilterBaseTimes)
{
    struct Case
    {
        qint16 interval;
        QDateTime baseTime, baseDateTime;
        const char *expected;
    };
    // 1440 and 1441 sit on either side of the limit: the first writes its base time, 21:05 on
    // 1900/01/01, the second ignores 9:30 and writes the base date-time. That one is midnight, so
    // "2000/01/01" stands alone. Hours have no leading zero, as in "9:30:00".
    const Case cases[] = {
        {60, *gMakeDateTime(1900, 1, 1), *gMakeDateTime(2000, 1, 1), "1900/01/01"},
        {120, *gMakeDateTime(1900, 1, 1, 9, 30), *gMakeDateTime(2000, 1, 1), "1900/01/01 9:30:00"},
        {1440, *gMakeDateTime(1900, 1, 1, 21, 5), *gMakeDateTime(2000, 1, 1), "1900/01/01 21:05:00"},
        {1441, *gMakeDateTime(1900, 1, 1, 9, 30), *gMakeDateTime(2000, 1, 1), "2000/01/01"},
        {2880, *gMakeDateTime(1900, 1, 1), *gMakeDateTime(2010, 5, 1, 10, 30), "2010/05/01 10:30:00"},
    };
    for (const Case &c : cases) {
        clsGraphFrame page;
        // No sensor is needed, as the text under test depends on the extraction settings alone.
        clsGraphChild *g = page.GraphChilds().Add(nullptr, 1, false);
        g->Extract().setInterval(c.interval);
        g->Extract().setBaseTime(c.baseTime);
        g->Extract().setBaseDateTime(c.baseDateTime);
        const QString body = myXmlGraphFrame(1, page);
        // The indentation and the CR LF belong to the expected text, so a change of layout fails
        // here too.
        EXPECT_TRUE(body.contains(QStringLiteral("        <ExtBaseTime>%1</ExtBaseTime>\r\n").arg(c.expected)))
            << c.interval << " " << body.toStdString();
    }
    // A page without graphs holds only its time axis.
    clsGraphFrame empty;
    // The whole text is compared this time, which shows that nothing is written for graphs when
    // there are none.
    empty.setXTimeScale(7);
    empty.setXTimeUnit("h");
    EXPECT_EQ(myXmlGraphFrame(1, empty), "<graph_frame>\r\n    <XTimeScale>7</XTimeScale>\r\n"
                                         "    <XTimeUnit>h</XTimeUnit>\r\n</graph_frame>\r\n");
}
