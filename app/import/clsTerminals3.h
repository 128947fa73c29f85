#pragma once

// The logger list "TMList.xml" of the Pemrose data folder, items "TM".

#include "import/clsXmlTerminals.h"

using clsTerminal3 = clsXmlTerminal;

class clsTerminals3 : public clsXmlTerminals
{
public:
    clsTerminals3()
        : clsXmlTerminals(QStringLiteral("clsTerminals3"), QStringLiteral("TMList.xml"),
                          QStringLiteral("TM")) {}
};
