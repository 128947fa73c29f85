// Pictures of dense line graphs, on the screen and printed, compared pixel
// by pixel with the pictures kept in tests/graph/data (drawn from the same
// rows when every redraw still read the row texts and drew every segment).
// The screen pictures match within their antialiasing; a printed picture,
// whose strokes the reader antialiases one by one, matches by its ink.
// Run with KV_WRITE_GRAPH_PICTURES=1 to write them anew.

#include "GraphDrawTest.h"
#include "core/modDateText.h"
#include "core/modNumberText.h"
#include "core/modScreenUnits.h"

#include <QDir>
#include <QPainter>

#include <random>
#include <unordered_map>
#include <vector>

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

    // What a pixel shows on white paper, as the set of what it may be
    // taken for: bit 0 the paper, bit 1 + i ink i. The pixel is read as the
    // blend of the two (paper or inks) that comes nearest it: at least
    // three quarters of one it is that one; between, where its shade
    // depends on how often its strokes were antialiased over each other, it
    // is either.
    static unsigned inkOf(QRgb p, const std::vector<QColor> &inks)
    {
        std::vector<QColor> all{Qt::white};
        all.insert(all.end(), inks.begin(), inks.end());
        const double px[3] = {double(qRed(p)), double(qGreen(p)), double(qBlue(p))};
        unsigned best = 1;
        double bestMiss = 1e300;
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j) {
                const double a[3] = {double(all[i].red()), double(all[i].green()), double(all[i].blue())};
                const double b[3] = {double(all[j].red()), double(all[j].green()), double(all[j].blue())};
                double dot = 0, norm = 0;
                for (int k = 0; k < 3; ++k) {
                    dot += (px[k] - b[k]) * (a[k] - b[k]);
                    norm += (a[k] - b[k]) * (a[k] - b[k]);
                }
                const double t = norm > 0 ? std::clamp(dot / norm, 0.0, 1.0) : 1.0;   // share of i
                double miss = 0;
                for (int k = 0; k < 3; ++k) {
                    const double d = px[k] - (t * a[k] + (1 - t) * b[k]);
                    miss += d * d;
                }
                if (miss < bestMiss) {
                    bestMiss = miss;
                    best = t >= 0.75 ? (1u << i) : (t < 0.25 ? (1u << j) : ((1u << i) | (1u << j)));
                }
            }
        return best;
    }

    // Pixels of one picture whose ink (or paper) the other has nowhere in
    // the same row within one column either way.
    static int inkUnmatched(const QImage &a, const QImage &b, const std::vector<QColor> &inks)
    {
        std::unordered_map<QRgb, unsigned> seen;
        const auto read = [&](const QImage &img) {
            std::vector<unsigned> out(size_t(img.width()) * size_t(img.height()));
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const QRgb p = img.pixel(x, y);
                    auto it = seen.find(p);
                    if (it == seen.end())
                        it = seen.emplace(p, inkOf(p, inks)).first;
                    out[size_t(y) * size_t(img.width()) + size_t(x)] = it->second;
                }
            return out;
        };
        const std::vector<unsigned> ia = read(a);
        const std::vector<unsigned> ib = read(b);
        int misses = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                bool found = false;
                for (int dx = -1; dx <= 1 && !found; ++dx)
                    found = x + dx >= 0 && x + dx < b.width() && y < b.height()
                         && (ia[size_t(y) * size_t(a.width()) + size_t(x)]
                             & ib[size_t(y) * size_t(b.width()) + size_t(x + dx)])
                                != 0;
                misses += !found;
            }
        return misses;
    }

    // The inks of the printed waves: the colours of the three lines (the
    // frame and the text, the same in both, count as the nearest of them).
    std::vector<QColor> waveInks() const
    {
        std::vector<QColor> inks;
        for (const clsGraphUseCh *ch : graph->GraphUseChs())
            inks.push_back(gColorFromRef(ch->LineColor()));
        return inks;
    }

    // Compares with the kept picture pixel by pixel, or by ink when the
    // inks are given.
    void expectAsKept(const QImage &now, const QString &name, const std::vector<QColor> &inks = {})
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
        if (inks.empty()) {
            EXPECT_EQ(unmatched(picture, kept), 0) << name.toStdString();
            EXPECT_EQ(unmatched(kept, picture), 0) << name.toStdString();
        } else {
            EXPECT_EQ(inkUnmatched(picture, kept, inks), 0) << name.toStdString();
            EXPECT_EQ(inkUnmatched(kept, picture, inks), 0) << name.toStdString();
        }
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
    expectAsKept(printed300(), "waves_printed", waveInks());
}

TEST_F(GraphPicturesTest, InkComparisonFindsALineMissingMovedOrInAnotherColour)
{
    const QColor red(255, 0, 0), green(0, 160, 0);
    const std::vector<QColor> inks{Qt::black, red, green};
    struct Line
    {
        QColor color;
        double dx;
        int strokes;   // drawn so often over itself
    };
    // two antialiased lines of 4 pixels that cross, on white paper
    const auto picture = [](const std::vector<Line> &lines) {
        QImage img(60, 40, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        for (size_t i = 0; i < lines.size(); ++i) {
            QPen pen(lines[i].color, 4.0);
            pen.setCapStyle(Qt::FlatCap);
            p.setPen(pen);
            const double x = 10.3 + lines[i].dx;
            for (int k = 0; k < lines[i].strokes; ++k)
                p.drawLine(QPointF(x, i == 0 ? 2.5 : 37.5), QPointF(x + 35.4, i == 0 ? 37.5 : 2.5));
        }
        return img;
    };
    const QImage kept = picture({{red, 0, 1}, {green, 0, 1}});
    struct Case
    {
        const char *what;
        std::vector<Line> lines;
        bool same;
    } cases[] = {
        {"as kept", {{red, 0, 1}, {green, 0, 1}}, true},
        {"stroked six times over", {{red, 0, 6}, {green, 0, 6}}, true},
        {"a column to the right", {{red, 1, 1}, {green, 1, 1}}, true},
        {"half a column to the left", {{red, -0.5, 1}, {green, 0, 3}}, true},
        {"a line missing", {{red, 0, 1}}, false},
        {"moved by two columns", {{red, 2, 1}, {green, 0, 1}}, false},
        {"in another colour", {{red, 0, 1}, {Qt::black, 0, 1}}, false},
        {"stacked the other way", {{green, 0, 1}, {red, 0, 1}}, false},
    };
    for (const Case &c : cases) {
        const QImage now = picture(c.lines);
        const int misses = inkUnmatched(now, kept, inks) + inkUnmatched(kept, now, inks);
        EXPECT_EQ(misses == 0, c.same) << c.what << ": " << misses;
    }
    // the antialiasing alone already tells the restroked lines apart
    EXPECT_GT(unmatched(picture({{red, 0, 6}, {green, 0, 6}}), kept), 0);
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
