/*
 * Hands each call straight on to picInfoBar without a null check, so the bar must exist before the
 * first call arrives.
 */
#include "alarm/widgets/clsInfoBarHost.h"

#include "core/widgets/clsInfoBar.h"

void clsInfoBarHost::myInfoBarSetMsg(const QString &text) { picInfoBar->SetMsg(text); }
QString clsInfoBarHost::myInfoBarGetMsg() const { return picInfoBar->Msg(); }
void clsInfoBarHost::myInfoBarFlashStart(const QString &text) { picInfoBar->FlashStart(text); }
void clsInfoBarHost::myInfoBarFlashStop() { picInfoBar->FlashStop(); }
bool clsInfoBarHost::myInfoBarIsFlash() const { return picInfoBar->IsFlash(); }
