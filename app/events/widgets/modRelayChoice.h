#pragma once

// What the relay pattern dialog and the relay event editor share: the
// relay captions of each kind, the three choices of a relay ("---", "ON",
// "OFF" for "_", "C", "O") and the warning light's lamp rule (a lamp's
// steady relay k and its flashing relay k + 5 are never set together; the
// buzzers, relays 4 and 5, are free).

#include <QString>
#include <QStringList>

class QComboBox;
class QGridLayout;
class QLabel;

// "接点No.1：".. for kind 3, the lamp and buzzer captions for kind 4.
QStringList gRelayCaptions(qint32 lngEventType);
// The choices of a relay list, in order.
QStringList gRelayChoices();
// The list position of a pattern character: 1 "ON" for "C", 2 "OFF" for
// "O", 0 "---" for anything else.
int gRelayChoiceIndex(QChar c);
// The pattern character of a list position.
QChar gRelayChoiceChar(int index);
// The partner relay of a lamp relay (1..3 <-> 6..8); 0 for the buzzers and
// numbers outside 1..8.
qint32 gLampPartner(qint32 relay);
// "「<changed>」 と 「<partner>」は同時に設定できません。" with each caption
// without its closing "：".
QString gLampConflictMessage(const QString &changedCaption, const QString &partnerCaption);
// The pattern as eight characters of "C", "O" and "_".
QString gNormalizedRelayValues(const QString &pattern);
// Places the eight relay captions and lists on the grid: two columns of
// four for the contact output; for the warning light the steady lamps on
// the left with buzzer 1 and 2 and their notes below them, the flashing
// lamps on the right, level with the steady ones.
void gLayoutRelayGrid(QGridLayout *grid, QLabel *const captions[8], QComboBox *const lists[8],
                      QLabel *buzzer1Note, QLabel *buzzer2Note, bool warningLight);
