// Pictures of dense line graphs, on the screen and printed, compared pixel
// by pixel with the pictures kept in tests/graph/data (drawn from the same
// rows when every redraw still read the row texts and drew every segment).
// Run with KV_WRITE_GRAPH_PICTURES=1 to write them anew.

#include "GraphDrawTest.h"

#include <QDir>

#include <random>

namespace {

class GraphPicturesTest : public GraphDrawTest
{
protected:
    // Three waves that cross each other and both edges, with breaks, a row
    // a minute over the 10 days of the axis (24 rows to a pixel column).
    void fillWaves()
    {
        makeGraph(3);
        graph->setYScaleU(12);
        graph->setYScaleD(-12);
        graph->GraphUseChs().Item(2)->setLineColor(0x0000FF);
        graph->GraphUseChs().Item(3)->setLineColor(0x00A000);
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> noise(-1.5, 1.5);
        for (int i = 0; i < 14400; ++i) {
            QStringList cells;
            for (int c = 0; c < 3; ++c) {
                const double v = (c - 1) * 6 + 10 * std::sin(i / 400.0 + c) + noise(rng);
                cells << ((i % 997) < 3 && c == 1 ? QString("#ERR") : gDoubleToText(v));
            }
            row(gDateTimeToText(gDt(2024, 5, 1).addSecs(i * 60)) + "," + cells.join(','));
        }
    }

    // The graph printed on a 1200-dpi page and read back at 300 dpi (its
    // area only).
    QImage printed300()
    {
        TestDataDir out;
        const QString path = out.file("graph.pdf");
        {
            const auto writer = gA4Writer(path, 1200);
            clsPrinterSurface printer(*writer);
            graph->ProtGraph(printer, 2, 1);
            printer.EndDoc();
        }
        const std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(path);
        if (!doc || doc->numPages() != 1)
            return {};
        doc->setRenderHint(Poppler::Document::Antialiasing, true);
        const clsArea &a = graph->Area1();
        return doc->page(0)->renderToImage(300, 300, int(a.X / 4.8), int(a.Y / 4.8), int(a.W / 4.8) + 2,
                                           int(a.H / 4.8) + 2);
    }

    // Pixels of one picture that no pixel of the other matches in the same
    // row within one column either way (tolerating antialiasing).
    static int unmatched(const QImage &a, const QImage &b)
    {
        const auto close = [](QRgb p, QRgb q) {
            return std::abs(qRed(p) - qRed(q)) <= 48 && std::abs(qGreen(p) - qGreen(q)) <= 48
                && std::abs(qBlue(p) - qBlue(q)) <= 48;
        };
        int misses = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                bool found = false;
                for (int dx = -1; dx <= 1 && !found; ++dx)
                    found = x + dx >= 0 && x + dx < b.width() && close(a.pixel(x, y), b.pixel(x + dx, y));
                misses += !found;
            }
        return misses;
    }

    void expectAsKept(const QImage &now, const QString &name)
    {
        ASSERT_FALSE(now.isNull());
        const QString path = QStringLiteral(KV_GRAPH_PICTURES) + "/" + name + ".png";
        const QImage picture = now.convertToFormat(QImage::Format_RGB32);
        if (qEnvironmentVariableIsSet("KV_WRITE_GRAPH_PICTURES")) {
            QDir().mkpath(QStringLiteral(KV_GRAPH_PICTURES));
            ASSERT_TRUE(picture.save(path));
            return;
        }
        const QImage kept = QImage(path).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(kept.isNull()) << path.toStdString();
        ASSERT_EQ(kept.size(), picture.size());
        EXPECT_EQ(unmatched(picture, kept), 0) << name.toStdString();
        EXPECT_EQ(unmatched(kept, picture), 0) << name.toStdString();
    }
};

} // namespace

TEST_F(GraphPicturesTest, DenseLinesOnTheScreenAreAsKept)
{
    fillWaves();
    expectAsKept(draw(), "waves_screen");
    // a window of two days in the middle, the rows before and after it left out
    graph->setXScaleL(gDt(2024, 5, 4, 6));
    graph->setXScaleR(gDt(2024, 5, 6, 6));
    graph->setXTimeScale(2);
    expectAsKept(draw(), "waves_two_days");
    // the same window again after the rows changed
    rows.setRowText(4 * 1440 + 600, gDateTimeToText(gDt(2024, 5, 1).addSecs((4 * 1440 + 600) * 60)) + ",11,#ERR,-11");
    expectAsKept(draw(), "waves_two_days_edited");
}

TEST_F(GraphPicturesTest, DenseLinesPrintedAreAsKept)
{
    fillWaves();
    graph->Area1().Set(300, 300, 4800, 2880);
    expectAsKept(printed300(), "waves_printed");
}

TEST_F(GraphPicturesTest, DepthTracesAndProfilesAreAsKept)
{
    fillWaves();
    graph->setGraphTemplate(3);
    graph->setValuePerHougan(2);
    graph->setHouganDivY(20);
    graph->setYScaleU(0);
    graph->setYScaleD(6);
    expectAsKept(draw(), "waves_depth_trace");
    graph->setGraphTemplate(4);
    graph->setXScaleL(gDt(2024, 5, 10, 20));
    expectAsKept(draw(), "waves_depth_profile");
}
