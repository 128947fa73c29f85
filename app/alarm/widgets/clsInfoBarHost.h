#pragma once

// The info-bar side of a top-level window that shows the alarm info bar:
// the broadcasts of modInfoBar reach the window's bar (picInfoBar, a
// clsInfoBar that flashes itself) through these members. The window builds
// the bar before it binds itself and says only how showing or hiding the
// bar changes its layout (myInfoBarVisible).

#include "alarm/modInfoBar.h"

class clsInfoBar;

class clsInfoBarHost : public clsInfoBarWindow
{
public:
    void myInfoBarSetMsg(const QString &text) override;
    QString myInfoBarGetMsg() const override;
    void myInfoBarFlashStart(const QString &text) override;
    void myInfoBarFlashStop() override;
    bool myInfoBarIsFlash() const override;

protected:
    clsInfoBar *picInfoBar = nullptr;
};
