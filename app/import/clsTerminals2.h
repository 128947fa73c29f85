#pragma once

// The logger list "TmList.xml" of the Corvane2 data folder, items "TmItem".

#include "import/clsXmlTerminals.h"

using clsTerminal2 = clsXmlTerminal;

class clsTerminals2 : public clsXmlTerminals
{
public:
    clsTerminals2()
        : clsXmlTerminals(QStringLiteral("clsTerminals2"), QStringLiteral("TmList.xml"),
                          QStringLiteral("TmItem")) {}
};
