#pragma once

// The runner of the notification-mail event, and its registration as
// event kind 2.

#include <QString>

class clsEvent;

// Sends the mails that the alarm pass under way calls for (event is a
// clsEventMail). The account and the recipient groups are read fresh from
// their files. Modes 0 and 1: per block (individual alarms, then abnormal
// values) one mail per group of items of one recipient group, listing the
// hits that match its items; mode 2: the overall-level mail of the level
// reached, then the common individual and abnormal-value mails when their
// blocks are on. Each mail waits 5000 ms first, dials up when the account
// says so (and hangs up afterwards), goes in batches of DivCount addresses
// DivInterval seconds apart when division is on, and each batch is tried
// up to three times, 5000 ms apart. Every failure is a type-98 line of the
// alarm history; nothing is shown. The program's end asked for during the
// run (gIsQuitRequested) drops the mail under way and ends the run with one
// line "通報メール失敗(中断)：…": no further try, batch or mail.
void gEventMailExec(clsEvent &event);

// The headline of a mail. Kinds in modes 0 and 1: 1 individual alarm,
// 2 abnormal value; in mode 2: 0 overall level raised, 1 individual alarm,
// 2 abnormal value, with the name of alert level lngLevel. "" for any other
// mode or kind.
QString gMakeMailHeadline(qint32 lngAlarmMode, qint32 lngKind, qint32 lngLevel);

// Registers kind 2 with the event list; called at start-up before the
// event list is loaded.
void gRegisterMailEventKind();
