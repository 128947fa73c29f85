/*
 * Rebuilds one sensor's logger links from another's, and flattens links and their channels into
 * one sorted list. Both walk the links in order and go through their mappings, writing into newly
 * added entries.
 */
#include "import/modSensorLinks.h"

#include "core/KvError.h"
#include "core/modGlobals.h"
#include "import/clsLinkChs.h"
#include "import/clsLinkTms.h"
#include "model/clsSensor.h"

void gCopySensorLinks(const clsSensor &objSrc, clsSensor &objDst)
{
    const clsLinkTms *src = objSrc.LinkTms();
    clsLinkTms *dst = objDst.LinkTms();
    // Tested before Clear, so a throw here leaves the destination's links as they were.
    if (!src || !dst)
        throw KvError(KvMsg::ObjectNotSet());
    dst->Clear();
    for (const clsLinkTm *tm : *src) {
        clsLinkTm *copy = dst->Add();
        copy->setLinkSerialNum(tm->LinkSerialNum());
        copy->setLinkIsAB(tm->LinkIsAB());
        copy->setLinkFileName(tm->LinkFileName());
        copy->setLastImportDateTime(tm->LastImportDateTime());
        copy->setIsImportEnabled(tm->IsImportEnabled());
        for (const clsLinkCh *ch : tm->LinkChs()) {
            if (clsLinkCh *c = copy->LinkChs().Add(ch->LinkSensNum()))
                c->setLinkChNum(ch->LinkChNum());
        }
    }
}

std::unique_ptr<clsLinkChs> gFlattenLinkChannels(const clsLinkTms &objLinkTms)
{
    auto out = std::make_unique<clsLinkChs>();
    for (const clsLinkTm *tm : objLinkTms) {
        for (const clsLinkCh *ch : tm->LinkChs()) {
            // The first link wins: with point 3 on channel 2 of the first link and channel 5 of
            // the second, the entry keeps channel 2.
            clsLinkCh *entry = out->Add(ch->LinkSensNum());
            if (!entry) {
                gLogDebug.Add(1, QStringLiteral("gFlattenLinkChannels() point mapped twice, left out: ")
                                     + QString::number(ch->LinkSensNum()) + QStringLiteral(" (")
                                     + tm->LinkSerialNum() + QLatin1Char(' ') + tm->LinkIsAB()
                                     + QLatin1Char(')'));
                continue;
            }
            entry->setLinkChNum(ch->LinkChNum());
            entry->setLinkSerialNum(tm->LinkSerialNum());
            entry->setLinkIsAB(tm->LinkIsAB());
            entry->setLinkFileName(tm->LinkFileName());
        }
    }
    // Sorted last, because the order of adding decides which link keeps a point.
    out->SortByLinkSensNum();
    return out;
}
