/*
 * Serves the printer list in use from one shared holder: the print system's own at first, then
 * whatever gSetInstalledPrinters puts there. The system list keeps no copy and asks anew on each
 * call, so an index counts only as long as the installed printers stay the same.
 */
#include "graph/clsInstalledPrinters.h"

#include "graph/clsPrinter.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace {

// The printers of the print system (CUPS on this platform): no ports, the
// driver is the make and model the system reports.
class clsSystemPrinters : public clsInstalledPrinters
{
public:
    QList<Entry> Printers() const override
    {
        QList<Entry> list;
        for (const QPrinterInfo &info : QPrinterInfo::availablePrinters())
            list.append(Entry{info.printerName(), info.makeAndModel(), QString()});
        return list;
    }
    qint32 DefaultIndex() const override
    {
        const QList<Entry> list = Printers();
        if (list.isEmpty())
            return -1;
        // A default name missing from the list falls back to the first printer, so -1 means no
        // printers at all.
        const qint32 i = Find(QPrinterInfo::defaultPrinterName());
        return i < 0 ? 0 : i;
    }
    std::unique_ptr<QPrinter> Open(qint32 index) const override
    {
        const QList<Entry> list = Printers();
        if (index < 0 || index >= list.size())
            return nullptr;
        return std::make_unique<QPrinter>(QPrinterInfo::printerInfo(list[index].DeviceName),
                                          QPrinter::HighResolution);
    }
};

std::shared_ptr<clsInstalledPrinters> &installed()
{
    static std::shared_ptr<clsInstalledPrinters> list = std::make_shared<clsSystemPrinters>();
    return list;
}

}   // namespace

clsInstalledPrinters::~clsInstalledPrinters() = default;

qint32 clsInstalledPrinters::Find(const QString &deviceName) const
{
    const QList<Entry> list = Printers();
    for (qint32 i = 0; i < list.size(); ++i)
        if (list[i].DeviceName.compare(deviceName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void gSetInstalledPrinters(std::shared_ptr<clsInstalledPrinters> printers)
{
    // The list is swapped before the reset, since gPrinter takes its default printer from it. A
    // reference got earlier from gInstalledPrinters dies with the old list unless another owner
    // holds it.
    installed() = printers ? std::move(printers) : std::make_shared<clsSystemPrinters>();
    gPrinter.Reset();
}

const clsInstalledPrinters &gInstalledPrinters()
{
    return *installed();
}
