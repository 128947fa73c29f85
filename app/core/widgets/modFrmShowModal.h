#pragma once

// The modal launch that every launcher runs: a new dialog object owned by
// the owner (the main window when owner is nullptr), its initialisation,
// the modal display, the results read from the hidden dialog, then the
// dialog destroyed. A dialog destroyed while it was open (with its owner)
// gives `closed`. Traps nothing.

#include "core/widgets/modMainForm.h"

#include <QPointer>
#include <QWidget>

// Runs the launch on a dialog made by `make` (which takes the owner and
// gives a new dialog, or nullptr: then `closed` is given and nothing shows).
template <typename Make, typename Init, typename Read, typename Result>
Result gShowModalDialog(QWidget *owner, Make make, Init init, Read read, Result closed)
{
    QWidget *parent = owner ? owner : gMainForm();
    auto *raw = make(parent);
    if (!raw)
        return closed;
    QPointer<std::remove_pointer_t<decltype(raw)>> dlg = raw;
    init(*dlg);
    if (!dlg)
        return closed;
    dlg->setWindowModality(Qt::ApplicationModal);
    dlg->exec();
    if (!dlg)
        return closed;
    Result result = read(*dlg);
    delete dlg.data();
    return result;
}

// The same for a dialog class constructed with its owner.
template <typename Dialog, typename Init, typename Read, typename Result>
Result gShowModal(QWidget *owner, Init init, Read read, Result closed)
{
    return gShowModalDialog(
        owner, [](QWidget *parent) { return new Dialog(parent); }, init, read, closed);
}
