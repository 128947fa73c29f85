/*
 * Ties a sensor's link to its logger and turns logger rows into sensor rows. The serial number and
 * block letter find the data file, the last import time gives the row to start from, and the
 * channel mappings then rearrange the values of a row.
 */
#include "import/clsLinkTm.h"

#include "core/KvError.h"
#include "core/modDateText.h"
#include "import/clsBlocks.h"
#include "import/clsTerminals2.h"
#include "import/clsTerminals3.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsCsvSearch.h"

clsLinkTm::clsLinkTm() : m_lastImportDateTime(gZeroDate()) {}

void clsLinkTm::setLinkSerialNum(const QString &v)
{
    // Pads or cuts from the left: "12" becomes "000012" and "1234567" becomes "234567".
    m_linkSerialNum = (QStringLiteral("000000") + v).right(6);
    m_stamp.Touch();
}

qint16 clsLinkTm::SearchLinkTmFromApp(const clsBlocks *objCorvaneBLs, const clsBlocks *objHalvixBLs,
                                      const clsTerminals2 *objCvn2TMs, const clsTerminals3 *objPmrTMs)
{
    const auto count = [this](const auto *list) -> qint32 {
        return list ? list->GetTerminalNumFromSN(m_linkSerialNum, m_linkIsAB) : 0;
    };
    const qint32 counts[4] = {count(objCorvaneBLs), count(objHalvixBLs), count(objCvn2TMs), count(objPmrTMs)};
    qint32 total = 0;
    for (const qint32 n : counts) {
        total += n;
        if (total > 32767)
            throw KvError(KvMsg::Overflow());
    }
    if (total != 1)
        return qint16(total);

    // Exactly one count is 1 here, so the branch taken has a list that is not null and holds the
    // logger.
    QString path;
    if (counts[0])
        path = objCorvaneBLs->GetTerminalFromSN(m_linkSerialNum, m_linkIsAB)->GetDataFileName();
    else if (counts[1])
        path = objHalvixBLs->GetTerminalFromSN(m_linkSerialNum, m_linkIsAB)->GetDataFileName();
    else if (counts[2])
        path = objCvn2TMs->GetTerminalFromSN(m_linkSerialNum, m_linkIsAB)->GetDataFileName();
    else
        path = objPmrTMs->GetTerminalFromSN(m_linkSerialNum, m_linkIsAB)->GetDataFileName();
    m_linkFileName = path;
    return 1;
}

void clsLinkTm::ApplyLinkChsInfo(const clsCsvLine &objOrgLine, clsCsvLine &objNewLine) const
{
    objNewLine.setDateTimeByText(objOrgLine.DateTimeByText());
    // Clearing comes first so that points without a mapping end up empty instead of keeping values
    // of a reused row.
    for (qint32 i = 1; i <= objNewLine.ChCount(); ++i)
        objNewLine.setItem(i, QString());
    for (const clsLinkCh *ch : m_linkChs) {
        // Point 0 and channel 0 would be the date-time field: a hand-edited
        // mapping of that kind takes or gives no value.
        if (ch->LinkSensNum() < 1)
            continue;
        const QString value = ch->LinkChNum() >= 1 ? objOrgLine.Item(ch->LinkChNum()) : QString();
        objNewLine.setItem(ch->LinkSensNum(), value);
    }
}

qint32 clsLinkTm::SearchImportStartRow(const clsCsvLines &objCsvBuf) const
{
    return SearchImportStartRow(objCsvBuf, m_lastImportDateTime);
}

qint32 clsLinkTm::SearchImportStartRow(const clsCsvLines &objCsvBuf, const QDateTime &lastImport)
{
    clsCsvSearch search;
    search.SearchDateTime(objCsvBuf, gDateTimeToText(lastImport));
    // The search yields the last row not later than the given time. With 10 rows, 4 gives start
    // row 5, while 10 means nothing newer and gives 0.
    if (search.FindRow() == objCsvBuf.Count())
        return 0;
    return search.FindRow() + 1;
}
