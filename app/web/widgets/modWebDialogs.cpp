/*
 * Registers the factory through which the launcher creates the web settings dialog.
 */
#include "web/widgets/modWebDialogs.h"

#include "core/widgets/modFrmShow.h"
#include "web/widgets/frmWebOption.h"

void gBindWebDialogs(std::function<bool()> isDebugMode)
{
    // An empty isDebugMode counts as debug mode off.
    gSetWebOptionFactory([isDebugMode](QWidget *owner) -> clsModalDialog * {
        return new frmWebOption(owner, isDebugMode && isDebugMode());
    });
}
