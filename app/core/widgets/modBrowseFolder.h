#pragma once

// The folder picker of the folder-browse buttons.

#include <QString>

class QWidget;

// Browse flag: only file-system folders may be chosen.
constexpr qint32 BIF_RETURNONLYFSDIRS = 0x0001;

// Shows the folder picker with the title, owned by `owner` (nullptr: no
// owner) and opening at `initialFolder` when it is not empty. `root` and
// `flags` are kept for the callers' sake: only file-system folders can be
// chosen. The chosen folder, or "" when cancelled. Errors are shown in a
// message box and give "".
QString gBrowseForFolder(const QString &title, QWidget *owner, qint32 root, qint32 flags,
                         const QString &initialFolder);
