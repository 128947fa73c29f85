/*
 * Fills drop-down lists, turns the current choice into a value, and turns a value back into a
 * choice. Two schemes run side by side: the interval and time-span lists carry a number as item
 * data, written by myAdd and looked up by mySelectByData, while the other lists carry none and
 * work by index, used directly or mapped to a code. Reordering the texts of an index-based list
 * therefore changes what its get and select functions mean. A list has to be filled before a value
 * is selected in it, since filling sets its own default choice.
 */
#include "core/widgets/modMyAppCombos.h"

#include "core/modVocabulary.h"
#include "core/widgets/modFrmShow.h"

#include <QComboBox>

#include <initializer_list>
#include <iterator>

namespace {

// Scans from the top and stops at the first match, so the upper of two equal items wins. An item
// without data reads as 0 and would match a value of 0.
void mySelectByData(QComboBox *box, qint64 value)
{
    for (int i = 0; i < box->count(); ++i) {
        if (box->itemData(i).toLongLong() == value) {
            box->setCurrentIndex(i);
            return;
        }
    }
    // In an empty box there is no first item to fall back on, so the index becomes -1, Qt's mark
    // for no selection.
    box->setCurrentIndex(box->count() > 0 ? 0 : -1);
}

void myAdd(QComboBox *box, const QString &text, qint32 data)
{
    box->addItem(text, QVariant(data));
}

// Clears the box, adds the texts and selects `selected`.
void myFillFixed(QComboBox *box, std::initializer_list<const char *> texts, int selected)
{
    // Clearing first lets the same box be filled again. The items get no data, so mySelectByData
    // and gGetComboItemData are of no use on these lists.
    box->clear();
    for (const char *text : texts)
        box->addItem(QString::fromUtf8(text));
    box->setCurrentIndex(selected);
}


// Time-axis unit codes by index of the unit box.
const char *const kXTimeUnits[] = {"n", "h", "d", "m", "yyyy"};

} // namespace

// ---- Thinning interval -----------------------------------------------------

void gFillIntervalCombos(QComboBox *cboMinutes, QComboBox *cboHours, QComboBox *cboDays)
{
    // Items are appended without clearing, so the boxes must arrive empty. Each box ends on its
    // last and longest interval: 60 minutes, 24 hours and 7 days.
    for (int m : {10, 15, 20, 30, 60})
        myAdd(cboMinutes, QString::number(m) + QStringLiteral("分ごと"), m);
    cboMinutes->setCurrentIndex(cboMinutes->count() - 1);
    // The data stays in minutes whatever the text says: 3 shows as " 3時間ごと" and stores 180. The
    // padding lines up one-digit hours with two-digit ones.
    for (int h : {2, 3, 4, 6, 8, 12, 24})
        myAdd(cboHours, QString::number(h).rightJustified(2, QLatin1Char(' ')) + QStringLiteral("時間ごと"), h * 60);
    cboHours->setCurrentIndex(cboHours->count() - 1);
    // The largest value, 7 * 1440 = 10080, still fits the qint16 that gGetIntervalMinutes returns;
    // a much longer interval would not.
    for (int d = 2; d <= 7; ++d)
        myAdd(cboDays, QString::number(d) + QStringLiteral("日ごと"), d * 1440);
    cboDays->setCurrentIndex(cboDays->count() - 1);
}

qint16 gGetIntervalMinutes(const std::array<bool, 4> &options, QComboBox *cboMinutes, QComboBox *cboHours,
                           QComboBox *cboDays)
{
    if (options[0])
        return 0;
    // The days box is what remains when options 0 to 2 are all off; options[3] itself is not
    // looked at.
    QComboBox *box = options[1] ? cboMinutes : options[2] ? cboHours : cboDays;
    return qint16(gGetComboItemData(box));
}

void gSelectIntervalCombo(qint16 minutes, QComboBox *cboMinutes, QComboBox *cboHours, QComboBox *cboDays)
{
    // The limits follow the lists: 60 is the last minutes item and 1440 the last hours item. A
    // value in range but not listed ends on the first item, so 90 goes to the hours box and
    // selects 120. Zero and negative values reach the days box and select 2 days.
    if (minutes >= 1 && minutes <= 60)
        gSelectComboByMinutes(cboMinutes, minutes);
    else if (minutes >= 61 && minutes <= 1440)
        gSelectComboByMinutes(cboHours, minutes);
    else
        gSelectComboByMinutes(cboDays, minutes);
}

void gSelectComboByMinutes(QComboBox *box, qint16 value)
{
    mySelectByData(box, value);
}

// ---- Logger model ------------------------------------------------------------

void gFillLoggerTypeCombo(QComboBox *box)
{
    myFillFixed(box, {"ノーマル品", "マルチ Ａブロック", "マルチ Ｂブロック"}, 0);
}

QString gGetLoggerTypeIsAB(QComboBox *box)
{
    // No selection (-1) gives the same empty string as the first item.
    switch (box->currentIndex()) {
    case 1: return QStringLiteral("A");
    case 2: return QStringLiteral("B");
    default: return QString();
    }
}

void gSelectLoggerTypeCombo(QComboBox *box, const QString &isAB)
{
    if (isAB.isEmpty())
        box->setCurrentIndex(0);
    else if (isAB == QLatin1String("A"))
        box->setCurrentIndex(1);
    else if (isAB == QLatin1String("B"))
        box->setCurrentIndex(2);
}

// ---- Movement-speed unit and length ----------------------------------------------

void gFillTimeUnitCombo(QComboBox *box)
{
    myFillFixed(box, {"時間単位で", "日単位で", "月単位で"}, 0);
}

QString gGetTimeUnit(QComboBox *box)
{
    // The last branch covers the month item and also a box with no selection.
    switch (box->currentIndex()) {
    case 0: return QStringLiteral("h");
    case 1: return QStringLiteral("d");
    default: return QStringLiteral("m");
    }
}

// Lengths run from 1 without gaps, so the index plus 1 is the length; gGetTimeValue and
// gSelectTimeUnitValue both depend on that.
void gFillTimeValueCombo(QComboBox *box, const QString &unit)
{
    box->clear();
    if (unit == QLatin1String("h")) {
        for (int i = 1; i <= 23; ++i)
            box->addItem(QString::number(i) + QStringLiteral(" 時間"));
    } else if (unit == QLatin1String("d")) {
        for (int i = 1; i <= 31; ++i)
            box->addItem(QString::number(i) + QStringLiteral(" 日"));
    } else {
        box->addItem(QStringLiteral("1 ヵ月"));
    }
    box->setCurrentIndex(0);
}

qint16 gGetTimeValue(QComboBox *box)
{
    // The fifth item has index 4 and gives 5. No selection gives 0, which gSelectTimeUnitValue
    // turns back into no selection.
    return qint16(box->currentIndex() + 1);
}

void gSelectTimeUnitValue(QComboBox *cboUnit, QComboBox *cboValue, const QString &unit, qint32 value)
{
    if (unit == QLatin1String("h"))
        cboUnit->setCurrentIndex(0);
    else if (unit == QLatin1String("d"))
        cboUnit->setCurrentIndex(1);
    else
        cboUnit->setCurrentIndex(2);
    // The lengths are not refilled here, so they must already suit the unit when count() is read.
    // A value of 31 selects index 30 among 31 days, but against 23 hours it falls back to index 0.
    if (value <= 0)
        cboValue->setCurrentIndex(-1);
    else if (value - 1 < cboValue->count())
        cboValue->setCurrentIndex(value - 1);
    else
        cboValue->setCurrentIndex(0);
}

// ---- Time-axis unit and span ------------------------------------------------------

void gFillXTimeUnitCombo(QComboBox *box)
{
    // The texts must keep the order of kXTimeUnits, because the index is the only link between
    // them. The default, index 1, is "h".
    myFillFixed(box, {"分単位で", "時間単位で", "日単位で", "月単位で", "年単位で"}, 1);
}

QString gGetXTimeUnit(QComboBox *box)
{
    const int i = box->currentIndex();
    // The lower bound matters because an empty selection is -1, which would read before the array.
    return (i >= 0 && i < int(std::size(kXTimeUnits))) ? QString::fromLatin1(kXTimeUnits[i]) : QString();
}

void gSelectXTimeUnit(QComboBox *box, const QString &unit)
{
    // The comparison is case-sensitive, and an unknown code leaves the selection as it was.
    for (int i = 0; i < int(std::size(kXTimeUnits)); ++i) {
        if (unit == QLatin1String(kXTimeUnits[i])) {
            box->setCurrentIndex(i);
            return;
        }
    }
}

void gFillXTimeSpanCombo(QComboBox *box, const QString &unit)
{
    // An unknown unit matches no branch below and leaves the box empty, for which
    // gGetComboItemData returns 0.
    box->clear();
    auto addRange = [box](int from, int to, const QString &word) {
        for (int i = from; i <= to; ++i)
            myAdd(box, QString::number(i) + word, i);
    };
    if (unit == QLatin1String("n")) {
        for (int v : {60, 120, 240, 360})
            myAdd(box, QString::number(v) + QStringLiteral("分"), v);
        // The defaults are positions, not values: index 3 is 360 minutes here, and index 5 is 48
        // hours in the next branch. Adding an item before them shifts the default.
        box->setCurrentIndex(3);
    } else if (unit == QLatin1String("h")) {
        for (int v : {4, 6, 12, 24, 36, 48, 60, 72})
            myAdd(box, QString::number(v) + QStringLiteral("時間"), v);
        box->setCurrentIndex(5);
    } else if (unit == QLatin1String("d")) {
        addRange(1, 100, QStringLiteral("日間"));
        // The ranges start at 1, so index 30 is 31 days; likewise 11 is 12 months and 3 is 4 years
        // below.
        box->setCurrentIndex(30);
    } else if (unit == QLatin1String("m")) {
        addRange(1, 72, QStringLiteral("ヵ月間"));
        box->setCurrentIndex(11);
    } else if (unit == QLatin1String("yyyy")) {
        addRange(1, 10, QStringLiteral("年間"));
        box->setCurrentIndex(3);
    }
}

qint32 gGetComboItemData(QComboBox *box)
{
    const int i = box->currentIndex();
    return i >= 0 ? box->itemData(i).toInt() : 0;
}

void gSelectComboByItemData(QComboBox *box, qint32 value)
{
    mySelectByData(box, value);
}

// ---- Graph grid and depth display ---------------------------------------------------

void gFillGridModeCombo(QComboBox *box)
{
    myFillFixed(box, {"方眼なし", "目盛に合わせる", "方眼マス数を指定する"}, 1);
}

qint16 gGetGridMode(QComboBox *box)
{
    // The index itself is the mode, so no selection comes back as -1.
    return qint16(box->currentIndex());
}

void gSelectGridMode(QComboBox *box, qint32 mode)
{
    // Qt clears the selection for an index outside the list, so such a mode reads back as -1.
    box->setCurrentIndex(mode);
}

void gFillDepthDisplayCombo(QComboBox *box)
{
    myFillFixed(box, {"各深度を同じ軸上に表示", "各深度を深度別に分けて表示"}, 0);
}

qint32 gGetDepthGraphTemplate(QComboBox *box)
{
    // Templates 1 and 3 are not the indexes, hence the mapping; 0 is returned when nothing is
    // selected.
    switch (box->currentIndex()) {
    case 0: return 1;
    case 1: return 3;
    default: return 0;
    }
}

void gSelectDepthGraphTemplate(QComboBox *box, qint32 graphTemplate)
{
    // Any template other than 1, including 0, selects the second item and so reads back as 3.
    box->setCurrentIndex(graphTemplate == 1 ? 0 : 1);
}

// ---- Warnings -------------------------------------------------------------------------

QString gAlarmBaseSettingWarningText()
{
    // Two line breaks in a row leave an empty line between the paragraphs.
    return QStringLiteral("警報監視モードがONになっています。") + kCrLf + kCrLf
           + QStringLiteral("警報値の比較は「基本設定」の設定内容に従って計算された後の値が比較対象となっています。") + kCrLf
           + kCrLf + QStringLiteral("基本設定を変更した場合は、必要に応じて警報値を再設定してください。");
}

QString gMoveSpeedChangeWarningText()
{
    return QStringLiteral("移動速度設定を変更しても、既に取りこんでいる移動速度データは") + kCrLf
           + QStringLiteral("自動的に更新されませんのでご注意ください。") + kCrLf + kCrLf
           + QStringLiteral("また、警報値を設定している場合は、変更後の移動速度定義に合わせて") + kCrLf
           + QStringLiteral("警報値を再設定してください。");
}

void gShowAlarmBaseSettingWarning(QWidget *owner)
{
    gShowMsgBox(owner, gAlarmBaseSettingWarningText(), 0, 1);
}

void gShowMoveSpeedChangeWarning(QWidget *owner)
{
    gShowMsgBox(owner, gMoveSpeedChangeWarningText(), 0, 1);
}
