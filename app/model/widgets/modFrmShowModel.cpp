#include "model/widgets/modFrmShowModel.h"

#include "core/clsDlgArgs.h"
#include "core/widgets/modFrmShowModal.h"
#include "model/clsExtractData.h"
#include "model/widgets/frmExtract.h"
#include "model/widgets/frmFolder.h"

bool gShowFolder(QWidget *owner, const QString &strFolderID, const QString &strList)
{
    gDlgArgs.Arg1 = strFolderID;
    gDlgArgs.Arg2 = strList;
    return gShowModal<frmFolder>(
        owner, [](frmFolder &) {}, [](frmFolder &d) { return d.IsCancel(); }, true);
}

bool gShowExtract(QWidget *owner, clsExtractData &objExtract)
{
    const auto init = [&](frmExtract &d) {
        if (!objExtract.IsUseInterval()) {
            d.setIntervalUnit(0);
            return;
        }
        d.setInterval(objExtract.Interval());
        const QString mode = objExtract.IntervalMode();
        if (mode == QLatin1String("M")) {
            d.setIntervalUnit(1);
        } else if (mode == QLatin1String("H")) {
            d.setIntervalUnit(2);
            d.setBaseTime(objExtract.BaseTime());
        } else {
            d.setIntervalUnit(3);
            d.setBaseDateTime(objExtract.BaseDateTime());
            d.setBaseDateTimeIsDateOnly(objExtract.BaseDateTimeIsDateOnly());
        }
    };
    const auto read = [&](frmExtract &d) {
        if (d.IsCancel())
            return true;
        objExtract.setIsUseInterval(d.IsUseInterval());
        if (d.IsUseInterval()) {
            objExtract.setInterval(d.Interval());
            const qint16 unit = d.IntervalUnit();
            if (unit == 2) {
                objExtract.setBaseTime(d.BaseTime());
            } else if (unit != 1) {
                objExtract.setBaseDateTime(d.BaseDateTime());
                objExtract.setBaseDateTimeIsDateOnly(d.BaseDateTimeIsDateOnly());
            }
        }
        return false;
    };
    return gShowModal<frmExtract>(owner, init, read, true);
}
