#include "import/clsLinkTm.h"

#include "core/modConvert.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsCsvSearch.h"

clsLinkTm::clsLinkTm() : m_lastImportDateTime(gZeroDate()) {}

void clsLinkTm::setLinkSerialNum(const QString &v)
{
    m_linkSerialNum = (QStringLiteral("000000") + v).right(6);
}

void clsLinkTm::ApplyLinkChsInfo(const clsCsvLine &objOrgLine, clsCsvLine &objNewLine) const
{
    objNewLine.setDateTimeByText(objOrgLine.DateTimeByText());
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
    clsCsvSearch search;
    search.SearchDateTime(objCsvBuf, gDateTimeToText(m_lastImportDateTime));
    if (search.FindRow() == objCsvBuf.Count())
        return 0;
    return search.FindRow() + 1;
}
