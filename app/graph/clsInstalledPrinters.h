#pragma once

// The printers installed on the system, as the current printer (gPrinter)
// sees them: each one's device, driver and port names in the system's
// order, which of them is the default, and a fresh QPrinter on one of them.
// The system's list (QPrinterInfo) is used until another list is installed
// with gSetInstalledPrinters, as the tests do with a printer that writes a
// PDF file.

#include <QList>
#include <QString>

#include <memory>

class QPrinter;

class clsInstalledPrinters
{
public:
    struct Entry
    {
        QString DeviceName;
        QString DriverName;
        QString PortName;
    };

    virtual ~clsInstalledPrinters();

    virtual QList<Entry> Printers() const = 0;
    // The index of the system's default printer in Printers(), -1 for none.
    virtual qint32 DefaultIndex() const = 0;
    // A printer on the device of Printers()[index], with the device's own
    // paper and page settings.
    virtual std::unique_ptr<QPrinter> Open(qint32 index) const = 0;

    // The index of the first printer whose device name equals the name
    // without regard to letter case, -1 for none.
    qint32 Find(const QString &deviceName) const;
};

// The list the current printer uses; installing one makes its default
// printer the current printer (nullptr: the system's list again).
void gSetInstalledPrinters(std::shared_ptr<clsInstalledPrinters> printers);
const clsInstalledPrinters &gInstalledPrinters();
