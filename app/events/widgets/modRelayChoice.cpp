/*
 * Translates relay patterns between characters, list positions and captions, and arranges the
 * relay widgets on a grid. The functions keep no state. Captions and patterns share one order,
 * with element 0 for relay 1, and the order of gRelayChoices must match gRelayChoiceIndex and
 * gRelayChoiceChar.
 */
#include "events/widgets/modRelayChoice.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

QStringList gRelayCaptions(qint32 lngEventType)
{
    if (lngEventType == 3) {
        QStringList out;
        for (int k = 1; k <= 8; ++k)
            out << QStringLiteral("接点No.%1：").arg(k);
        return out;
    }
    // Relays 1 to 3 are steady lamps, 4 and 5 buzzers, 6 to 8 flashing lamps; gLampPartner and the
    // grid layout depend on this order.
    return {QStringLiteral("赤ランプ　点灯："), QStringLiteral("黄ランプ　点灯："), QStringLiteral("緑ランプ　点灯："),
            QStringLiteral("ブザー１："),       QStringLiteral("ブザー２："),       QStringLiteral("赤ランプ　点滅："),
            QStringLiteral("黄ランプ　点滅："), QStringLiteral("緑ランプ　点滅：")};
}

QStringList gRelayChoices()
{
    return {QStringLiteral("---"), QStringLiteral("ON"), QStringLiteral("OFF")};
}

int gRelayChoiceIndex(QChar c)
{
    if (c == QLatin1Char('C'))
        return 1;
    if (c == QLatin1Char('O'))
        return 2;
    return 0;
}

QChar gRelayChoiceChar(int index)
{
    switch (index) {
    case 1: return QLatin1Char('C');
    case 2: return QLatin1Char('O');
    default: return QLatin1Char('_');
    }
}

qint32 gLampPartner(qint32 relay)
{
    // Relay 2 gives 7 and 7 gives 2, so the rule can be checked from either side.
    if (relay >= 1 && relay <= 3)
        return relay + 5;
    if (relay >= 6 && relay <= 8)
        return relay - 5;
    return 0;
}

namespace {
QString myWithoutColon(QString caption)
{
    if (caption.endsWith(QStringLiteral("：")))
        caption.chop(1);
    return caption;
}
} // namespace

QString gLampConflictMessage(const QString &changedCaption, const QString &partnerCaption)
{
    return QStringLiteral("「") + myWithoutColon(changedCaption) + QStringLiteral("」 と 「")
         + myWithoutColon(partnerCaption) + QStringLiteral("」は同時に設定できません。");
}

QString gNormalizedRelayValues(const QString &pattern)
{
    QString out;
    // "CXO" becomes "C_O_____": unknown characters and missing places turn into "_", and
    // characters past the eighth are dropped.
    for (int k = 0; k < 8; ++k)
        out += gRelayChoiceChar(k < pattern.size() ? gRelayChoiceIndex(pattern.at(k)) : 0);
    return out;
}

void gLayoutRelayGrid(QGridLayout *grid, QLabel *const captions[8], QComboBox *const lists[8],
                      QLabel *buzzer1Note, QLabel *buzzer2Note, bool warningLight)
{
    // Taken out first so that a second call moves the widgets; removeWidget does not delete them.
    for (int k = 0; k < 8; ++k) {
        grid->removeWidget(captions[k]);
        grid->removeWidget(lists[k]);
    }
    grid->removeWidget(buzzer1Note);
    grid->removeWidget(buzzer2Note);
    auto place = [&](int k, int row, int column) {
        grid->addWidget(captions[k], row, column * 2);
        grid->addWidget(lists[k], row, column * 2 + 1);
    };
    if (!warningLight) {
        // Fills down the columns: k = 5 (relay 6) goes to row 1 of the second pair, grid columns 2
        // and 3. The buzzer notes stay off the grid here, so the caller keeps them hidden.
        for (int k = 0; k < 8; ++k)
            place(k, k % 4, k / 4);
        return;
    }
    for (int k = 0; k < 3; ++k) {
        place(k, k, 0);
        place(k + 5, k, 1);
    }
    place(3, 3, 0);
    // Each note takes its own row under its buzzer's list, which puts buzzer 2 in row 5.
    grid->addWidget(buzzer1Note, 4, 1);
    place(4, 5, 0);
    grid->addWidget(buzzer2Note, 6, 1);
}
