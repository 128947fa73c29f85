#include "core/widgets/modFrmShow.h"

#include "core/widgets/frmDataDirChange.h"
#include "core/widgets/frmLog.h"
#include "core/widgets/frmMsgBox.h"
#include "core/widgets/frmOptionDataDir.h"
#include "core/widgets/modMainForm.h"

#include <QPointer>
#include <QWidget>

namespace {

QPointer<frmLog> s_log;
QPointer<QWidget> s_graphMain;
GraphMainFactory s_graphMainFactory;

// Shows a new dialog modally and hands it to `read` before destroying it.
template <typename Dialog, typename Init, typename Read>
auto myShowModal(QWidget *owner, Init init, Read read)
{
    QPointer<Dialog> dlg = new Dialog(owner ? owner : gMainForm());
    init(*dlg);
    dlg->setWindowModality(Qt::ApplicationModal);
    dlg->exec();
    if (!dlg)                 // destroyed with its owner while it was open
        return decltype(read(*dlg))(true);
    auto result = read(*dlg);
    delete dlg;
    return result;
}

} // namespace

bool gShowMsgBox(QWidget *owner, const QString &strMsg, qint32 lngBtn, qint16 intDefault)
{
    return myShowModal<frmMsgBox>(
        owner, [&](frmMsgBox &d) { d.InitDlg(strMsg, lngBtn, intDefault); },
        [](frmMsgBox &d) { return d.IsCancel(); });
}

void gSetGraphMainFactory(GraphMainFactory factory)
{
    s_graphMainFactory = std::move(factory);
}

void gShowGraphMain()
{
    if (!s_graphMain) {
        if (!s_graphMainFactory)
            return;
        s_graphMain = s_graphMainFactory();
        if (!s_graphMain)
            return;
    } else if (s_graphMain->isMinimized()) {
        s_graphMain->setWindowState(Qt::WindowNoState);
    }
    s_graphMain->show();
}

bool gIsGraphMainLoaded()
{
    return !s_graphMain.isNull();
}

void gShowLog(const QString &tab)
{
    if (s_log && s_log->IsLoaded()) {
        s_log->UpdateLog(tab);
    } else {
        s_log = new frmLog();
        s_log->UpdateLog(tab);
        s_log->show();
    }
    s_log->raise();
    s_log->activateWindow();
}

bool gIsLogLoaded()
{
    return s_log && s_log->IsLoaded();
}

bool gShowOptionDataDir()
{
    return myShowModal<frmOptionDataDir>(
        nullptr, [](frmOptionDataDir &) {}, [](frmOptionDataDir &d) { return d.IsCancel(); });
}

bool gShowDataDirChange()
{
    return myShowModal<frmDataDirChange>(
        nullptr, [](frmDataDirChange &) {}, [](frmDataDirChange &d) { return d.IsCancel(); });
}
