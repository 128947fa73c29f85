/*
 * Hands each launcher a function that creates its window on demand with the given owner, so the
 * launchers need not include the window classes. Nothing is created until a launcher calls its
 * function.
 */
#include "mail/widgets/modMailDialogs.h"

#include "core/widgets/modFrmShow.h"
#include "events/widgets/modEventDialogs.h"
#include "mail/clsEventMail.h"
#include "mail/widgets/frmEventMail.h"
#include "mail/widgets/frmMailAccount.h"
#include "mail/widgets/frmMailGroup.h"
#include "mail/widgets/frmMailSended.h"

void gBindMailDialogs()
{
    gSetMailAccountFactory([](QWidget *owner) -> clsModalDialog * {
        auto *dialog = new frmMailAccount(owner);
        // A window that could not load is deleted here, and the launcher gets null instead of a
        // dialog.
        if (dialog->LoadFailed()) {
            delete dialog;
            return nullptr;
        }
        return dialog;
    });
    gSetMailGroupFactory([](QWidget *owner, const QString &strMode, const QString &strGroupID) -> clsModalDialog * {
        auto *dialog = new frmMailGroup(owner);
        dialog->InitDialog(strMode, strGroupID);
        return dialog;
    });
    gSetMailSendedFactory([](QWidget *owner) -> clsModalDialog * { return new frmMailSended(owner); });
    gRegisterEventEditor(clsEventMail::kEventType, [](QWidget *owner) -> clsEventEditor * { return new frmEventMail(owner); });
}
