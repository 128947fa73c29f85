#pragma once

// The three list-column widths (twips) of the custom-graph window.

#include <QtGlobal>

struct GraphListColumnWidth
{
    qint32 FolderNameWidth = 0;
    qint32 GraphNameWidth = 0;
    qint32 GraphMemoWidth = 0;
};
