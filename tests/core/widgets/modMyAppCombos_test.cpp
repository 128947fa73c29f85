/*
 * Checks the functions that fill combo boxes, select an entry from a stored value and read the
 * value back, and two functions that show a warning box. The tests build bare combo boxes, fill
 * them and then work through them in order, so many expectations rest on the selection that an
 * earlier line left. Item texts are compared literally, spaces included. The warnings block until
 * they are closed, so a driver from ModalDriver.h has to be armed before each of those calls.
 */
#include "core/widgets/modMyAppCombos.h"

#include "ModalDriver.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Collects the item texts in display order, so that one comparison covers number, order and
// wording. An empty box gives an empty list.
QStringList texts(const QComboBox &box)
{
    QStringList out;
    for (int i = 0; i < box.count(); ++i)
        out << box.itemText(i);
    return out;
}

TEST(modMyAppCombos, IntervalBoxesFillSelectAndRead)
{
    QComboBox m, h, d;
    gFillIntervalCombos(&m, &h, &d);
    EXPECT_EQ(texts(m), QStringList({"10分ごと", "15分ごと", "20分ごと", "30分ごと", "60分ごと"}));
    // One-digit hours carry a leading space, which is part of the text to match.
    EXPECT_EQ(texts(h).first(), " 2時間ごと");
    EXPECT_EQ(texts(h).last(), "24時間ごと");
    EXPECT_EQ(h.itemText(5), "12時間ごと");
    EXPECT_EQ(texts(d), QStringList({"2日ごと", "3日ごと", "4日ごと", "5日ごと", "6日ごと", "7日ごと"}));
    EXPECT_EQ(m.currentText(), "60分ごと");
    EXPECT_EQ(h.currentText(), "24時間ごと");
    EXPECT_EQ(d.currentText(), "7日ごと");

    struct Case
    {
        qint16 minutes;
        QComboBox *box;
        const char *selected;
    };
    // 480 minutes are 480 / 60 = 8 hours and 4320 are 4320 / 1440 = 3 days. 90 and 2000 fit no
    // entry and end on the first one of the hour or the day box; 0 also goes to the day box.
    const Case cases[] = {
        {15, &m, "15分ごと"}, {90, &h, " 2時間ごと"}, {480, &h, " 8時間ごと"},
        {0, &d, "2日ごと"},   {2000, &d, "2日ごと"}, {4320, &d, "3日ごと"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.minutes);
        // Puts the boxes on entries that no case expects, so a call that selects nothing cannot
        // pass on the selection of the case before.
        m.setCurrentIndex(4), h.setCurrentIndex(6), d.setCurrentIndex(5);
        gSelectIntervalCombo(c.minutes, &m, &h, &d);
        EXPECT_EQ(c.box->currentText(), c.selected);
    }

    // The entries are now 15 minutes, 4 hours and 5 days, which read as 15, 4 * 60 = 240 and 5 *
    // 1440 = 7200. The flag that is set decides which box counts; with the first flag the result
    // is 0 whatever the boxes show.
    m.setCurrentIndex(1), h.setCurrentIndex(2), d.setCurrentIndex(3);
    EXPECT_EQ(gGetIntervalMinutes({true, false, false, false}, &m, &h, &d), 0);
    EXPECT_EQ(gGetIntervalMinutes({false, true, false, false}, &m, &h, &d), 15);
    EXPECT_EQ(gGetIntervalMinutes({false, false, true, false}, &m, &h, &d), 240);
    EXPECT_EQ(gGetIntervalMinutes({false, false, false, true}, &m, &h, &d), 7200);
}

TEST(modMyAppCombos, LoggerTypeAndDepthDisplay)
{
    QComboBox box;
    gFillLoggerTypeCombo(&box);
    EXPECT_EQ(texts(box), QStringList({"ノーマル品", "マルチ Ａブロック", "マルチ Ｂブロック"}));
    EXPECT_EQ(gGetLoggerTypeIsAB(&box), "");
    gSelectLoggerTypeCombo(&box, "B");
    EXPECT_EQ(gGetLoggerTypeIsAB(&box), "B");
    gSelectLoggerTypeCombo(&box, "C");   // keeps the previous selection
    EXPECT_EQ(gGetLoggerTypeIsAB(&box), "B");
    gSelectLoggerTypeCombo(&box, "");
    EXPECT_EQ(box.currentIndex(), 0);
    // Without a selection the result is the same empty text as for the first entry.
    box.setCurrentIndex(-1);
    EXPECT_EQ(gGetLoggerTypeIsAB(&box), "");

    QComboBox depth;
    gFillDepthDisplayCombo(&depth);
    EXPECT_EQ(gGetDepthGraphTemplate(&depth), 1);
    // A stored 2 selects the second entry, which reads back as 3, so the value 2 does not survive
    // a round trip.
    gSelectDepthGraphTemplate(&depth, 2);
    EXPECT_EQ(depth.currentIndex(), 1);
    EXPECT_EQ(gGetDepthGraphTemplate(&depth), 3);
    gSelectDepthGraphTemplate(&depth, 1);
    EXPECT_EQ(gGetDepthGraphTemplate(&depth), 1);
    // No selection gives 0, a value that differs from the 1 and 3 read from the entries.
    depth.setCurrentIndex(-1);
    EXPECT_EQ(gGetDepthGraphTemplate(&depth), 0);
}

TEST(modMyAppCombos, MovementSpeedUnitAndLength)
{
    QComboBox unit, len;
    gFillTimeUnitCombo(&unit);
    EXPECT_EQ(texts(unit), QStringList({"時間単位で", "日単位で", "月単位で"}));
    // Without a selection the unit falls back to months, not to an empty text.
    unit.setCurrentIndex(-1);
    EXPECT_EQ(gGetTimeUnit(&unit), "m");

    gFillTimeValueCombo(&len, "h");
    EXPECT_EQ(len.count(), 23);
    EXPECT_EQ(len.itemText(0), "1 時間");
    // Filling again replaces the 23 hour entries instead of adding to them.
    gFillTimeValueCombo(&len, "m");
    EXPECT_EQ(texts(len), QStringList({"1 ヵ月"}));

    struct Case
    {
        const char *unit;
        qint32 value;
        int unitIndex;
        int lengthIndex;
    };
    // The entries count up from 1, so a value sits at index value - 1: 31 days at 30, 23 hours at
    // 22. Zero and negative values clear the selection, while a value that is too large goes to
    // the first entry.
    const Case cases[] = {
        {"d", 40, 1, 0},   // beyond the 31 days: the first length
        {"d", 31, 1, 30},
        {"h", 23, 0, 22},
        {"h", 0, 0, -1},   // no length selected
        {"h", -4, 0, -1},
        {"m", 1, 2, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " " + std::to_string(c.value));
        gFillTimeValueCombo(&len, c.unit);
        gSelectTimeUnitValue(&unit, &len, c.unit, c.value);
        EXPECT_EQ(unit.currentIndex(), c.unitIndex);
        EXPECT_EQ(len.currentIndex(), c.lengthIndex);
        // The value is read as index + 1, so index 30 gives 31 and no selection (-1) gives 0.
        EXPECT_EQ(gGetTimeValue(&len), c.lengthIndex + 1);
        EXPECT_EQ(gGetTimeUnit(&unit), c.unit);
    }
}

TEST(modMyAppCombos, TimeAxisUnitAndSpan)
{
    QComboBox unit, span;
    gFillXTimeUnitCombo(&unit);
    EXPECT_EQ(gGetXTimeUnit(&unit), "h");
    gSelectXTimeUnit(&unit, "yyyy");
    EXPECT_EQ(gGetXTimeUnit(&unit), "yyyy");
    // An unknown unit leaves the selection as it was.
    gSelectXTimeUnit(&unit, "w");
    EXPECT_EQ(gGetXTimeUnit(&unit), "yyyy");
    unit.setCurrentIndex(-1);
    EXPECT_EQ(gGetXTimeUnit(&unit), "");

    struct Case
    {
        const char *unit;
        int count;
        const char *first;
        const char *selected;
        qint32 data;
    };
    // The data of an entry is the number in its text, not its index: "360分" holds 360. The
    // selected text is the one the fill itself leaves current.
    const Case cases[] = {
        {"n", 4, "60分", "360分", 360},      {"h", 8, "4時間", "48時間", 48},
        {"d", 100, "1日間", "31日間", 31},   {"m", 72, "1ヵ月間", "12ヵ月間", 12},
        {"yyyy", 10, "1年間", "4年間", 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.unit);
        gFillXTimeSpanCombo(&span, c.unit);
        EXPECT_EQ(span.count(), c.count);
        EXPECT_EQ(span.itemText(0), c.first);
        EXPECT_EQ(span.currentText(), c.selected);
        EXPECT_EQ(gGetComboItemData(&span), c.data);
    }
    // The box still holds the year list of the last case, so that case has to stay last.
    EXPECT_EQ(texts(span).last(), "10年間");
    gSelectComboByItemData(&span, 7);
    EXPECT_EQ(span.currentText(), "7年間");
    gSelectComboByItemData(&span, 70);   // no such item: the first
    EXPECT_EQ(span.currentIndex(), 0);

    // An unknown unit empties the box, and reading the data without a current item gives 0.
    gFillXTimeSpanCombo(&span, "s");
    EXPECT_EQ(span.count(), 0);
    EXPECT_EQ(gGetComboItemData(&span), 0);
}

TEST(modMyAppCombos, TheGridModeComboOffersThreeModesAndStartsOnTheSecond)
{
    QComboBox box;
    gFillGridModeCombo(&box);
    EXPECT_EQ(texts(box), QStringList({"方眼なし", "目盛に合わせる", "方眼マス数を指定する"}));
    // Nothing has been selected yet, so mode 1 comes from the fill alone.
    EXPECT_EQ(gGetGridMode(&box), 1);
    gSelectGridMode(&box, 2);
    EXPECT_EQ(gGetGridMode(&box), 2);
}

TEST(modMyAppCombos, WarningsUseTheSystemMessageBoxWithOneButton)
{
    struct Seen
    {
        QString text;
        bool oneButton = false;
    };
    // Arms a driver that reads the box and then clicks OK, which lets the blocked call return. The
    // driver keeps a reference to `seen`, so that object must outlive it.
    auto watch = [](Seen &seen) {
        gOnNextModal("frmMsgBox", [&seen](QWidget *w) {
            seen.text = w->findChild<QLabel *>("lblMsg")->text();
            seen.oneButton = w->findChild<QPushButton *>("cmdCancel")->isHidden();
            w->findChild<QPushButton *>("cmdOK")->click();
        });
    };
    Seen first, second;
    watch(first);
    gShowAlarmBaseSettingWarning(nullptr);
    watch(second);
    gShowMoveSpeedChangeWarning(nullptr);
    // A driver that never fired would still refer to the local results above, so it is dropped
    // before they go out of scope. In that case the text stays empty and oneButton false, and the
    // checks below fail.
    gCancelModalDrivers();

    EXPECT_TRUE(first.oneButton);
    EXPECT_EQ(first.text, "警報監視モードがONになっています。\n\n"
                          "警報値の比較は「基本設定」の設定内容に従って計算された後の値が比較対象となっています。\n\n"
                          "基本設定を変更した場合は、必要に応じて警報値を再設定してください。");
    EXPECT_TRUE(second.oneButton);
    EXPECT_EQ(second.text, "移動速度設定を変更しても、既に取りこんでいる移動速度データは\n"
                           "自動的に更新されませんのでご注意ください。\n\n"
                           "また、警報値を設定している場合は、変更後の移動速度定義に合わせて\n"
                           "警報値を再設定してください。");
}

} // namespace
