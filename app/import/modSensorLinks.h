#pragma once

// A sensor's logger links seen as a whole: the settings copy of the links
// (the property dialogs' working copies) and the flattened list of every
// channel mapping of every link. Neither traps errors.

#include <memory>

class clsLinkChs;
class clsLinkTms;
class clsSensor;

// Clears the destination's links, then appends one link per link of the
// source, in order, with LinkSerialNum, LinkIsAB, LinkFileName,
// LastImportDateTime and IsImportEnabled, and one mapping per mapping of
// the source link (same point, same channel). A sensor without a link list
// throws KvError.
void gCopySensorLinks(const clsSensor &objSrc, clsSensor &objDst);

// A new list with one entry per channel mapping of every link: the point
// and channel of the mapping, the serial, block letter and file name of its
// link; sorted by measuring point. A snapshot owned by the caller. A point
// mapped by two links keeps the entry of the first; the later one is left
// out with a debug line.
std::unique_ptr<clsLinkChs> gFlattenLinkChannels(const clsLinkTms &objLinkTms);
