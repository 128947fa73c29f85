// Every window and dialog the program opens, opened as its command does,
// shows each caption whole and lies on its screen: no label, check box,
// option button, push button or frame caption is narrower than its text in
// the Japanese fonts the program uses, and no list column narrower than its
// texts.

#include "ListColumnCuts.h"
#include "WindowTour.h"

#include "import/modAutoOption.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTextDocument>

namespace {

QString shown(const QString &caption)
{
    QString out;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        out += caption.at(i);
    }
    return out;
}

int widest(const QFontMetrics &fm, const QString &text)
{
    int w = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        w = std::max(w, fm.horizontalAdvance(line));
    return w;
}

QString where(const QWidget *window, const QWidget *control)
{
    return window->objectName() + QLatin1Char('/') + control->objectName() + QLatin1Char('(')
        + QString::fromLatin1(control->metaObject()->className()) + QLatin1Char(')');
}

// The captions of the window that its control shows cut, and whether the
// window lies outside the available geometry of its screen.
QStringList cutTexts(QWidget *window)
{
    QStringList cut;
    // On its screen: inside its available geometry, or, where the window is
    // larger than the screen, from the screen's edge on.
    const QRect avail = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    const auto fits = [](int start, int length, int availStart, int availLength) {
        return start >= availStart
            && (start + length <= availStart + availLength || (length > availLength && start == availStart));
    };
    if (!fits(frame.x(), frame.width(), avail.x(), avail.width())
        || !fits(frame.y(), frame.height(), avail.y(), avail.height()))
        cut << window->objectName()
                + QStringLiteral(": off the screen (%1,%2 %3x%4)")
                      .arg(window->frameGeometry().x())
                      .arg(window->frameGeometry().y())
                      .arg(window->frameGeometry().width())
                      .arg(window->frameGeometry().height());
    for (QWidget *c : window->findChildren<QWidget *>()) {
        if (!c->isVisibleTo(window) || c->window() != window)
            continue;
        const QFontMetrics fm = c->fontMetrics();
        QString text;
        int need = 0;
        int room = 0;
        if (auto *l = qobject_cast<QLabel *>(c)) {
            if (l->text().isEmpty() || Qt::mightBeRichText(l->text()))
                continue;
            text = l->text();
            if (l->wordWrap()) {
                need = l->heightForWidth(l->width());
                room = l->height();
            } else {
                need = widest(fm, shown(text)) + 2 * l->margin() + std::max(0, l->indent());
                room = l->contentsRect().width();
            }
        } else if (auto *b = qobject_cast<QAbstractButton *>(c);
                   b && (qobject_cast<QCheckBox *>(c) || qobject_cast<QRadioButton *>(c)
                         || qobject_cast<QPushButton *>(c))) {
            text = b->text();
            if (text.isEmpty())
                continue;
            QStyleOptionButton opt;
            opt.initFrom(b);
            opt.text = text;
            const QStyle::SubElement element = qobject_cast<QCheckBox *>(c)      ? QStyle::SE_CheckBoxContents
                                               : qobject_cast<QRadioButton *>(c) ? QStyle::SE_RadioButtonContents
                                                                                 : QStyle::SE_PushButtonContents;
            const bool pushIcon = qobject_cast<QPushButton *>(c) && !b->icon().isNull();
            need = widest(fm, shown(text)) + (pushIcon ? b->iconSize().width() : 0);
            room = c->style()->subElementRect(element, &opt, c).width();
        } else if (auto *g = qobject_cast<QGroupBox *>(c)) {
            text = g->title();
            if (text.isEmpty())
                continue;
            QStyleOptionGroupBox opt;
            opt.initFrom(g);
            opt.text = text;
            opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            const QRect label = c->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, c);
            need = label.left() + widest(fm, shown(text));
            room = c->width();
        } else {
            continue;
        }
        if (need > room)
            cut << QStringLiteral("%1 \"%2\": needs %3, has %4").arg(where(window, c), text).arg(need).arg(room);
    }
    return cut;
}

bool haveIpaFonts()
{
    QProcess fc;
    fc.start(QStringLiteral("fc-list"), {QStringLiteral(":family"), QStringLiteral("family")});
    if (!fc.waitForFinished(10000))
        return false;
    const QString families = QString::fromUtf8(fc.readAllStandardOutput());
    return families.contains(QLatin1String("IPAPGothic")) && families.contains(QLatin1String("IPAGothic"));
}

class WindowTextsTest : public WindowTour
{
protected:
    void SetUp() override
    {
        if (!haveIpaFonts())
            GTEST_SKIP() << "the IPA fonts (fonts-ipafont-gothic) are not installed: fc-list names no IPAGothic";
        WindowTour::SetUp();
    }
};

} // namespace

TEST_F(WindowTextsTest, EveryWindowShowsItsTextsWholeOnItsScreen)
{
    // Texts that take room: the bold lines of an alarm pass in the alarm
    // log, and a collection program's folder longer than its box.
    gLogAlarm.Add(99, QStringLiteral("警報が発生しました"), QStringLiteral("2026/12/24 18:37"));
    gLogAlarm.Add(98, QStringLiteral("メール送信に失敗しました"), QStringLiteral("2026/12/24 18:37"));
    gLogAlarm.Add(0, QStringLiteral("孔1 深度1 変位量が警報レベル1を超えました"), QStringLiteral("2026/12/24 18:36"));
    gAutoImportOption.Programs[0].Dir =
        QStringLiteral("/home/site/データ/収集プログラム/Corvane/ロガー出力フォルダ/2026年/第4四半期/");

    QStringList cut;
    TourEveryWindow([&](QWidget *w) {
        cut << cutTexts(w);
        if (w != form.get())
            cut << gListColumnCuts(w);
    });
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
}
