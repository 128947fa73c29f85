/*
 * Lets an event kind override only the operations it needs: the bodies here ignore their
 * arguments, touch no file and report false or an empty path.
 */
#include "events/clsEvent.h"

void clsEvent::Init(qint32, qint32) {}
void clsEvent::SyncToAlarmLevels(qint32) {}
void clsEvent::SyncToSensors(const clsSensors &) {}
void clsEvent::SyncToMailGroups(const clsMailGroups &) {}
bool clsEvent::LoadEventParam(qint32, qint32, const clsSensors *) { return false; }
bool clsEvent::SaveEventParam(qint32, qint32) { return false; }
void clsEvent::DeleteIniFile() {}
QString clsEvent::IniFileName() const { return QString(); }
