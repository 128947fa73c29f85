#pragma once

// Arguments that a launcher hands to a dialog which needs them while it
// loads. A launcher writes only the fields its dialog uses and never clears
// them; a dialog reads only its own fields.

#include <QString>

struct clsDlgArgs
{
    QString Arg1;
    QString Arg2;
    QString Arg3;
    QString Arg4;
    QString Arg5;
};

extern clsDlgArgs gDlgArgs;
