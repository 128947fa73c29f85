#pragma once

// Renaming the titles of one sensor's graphs after its property dialog
// changed the sensor's name or a move-speed definition. Old texts come from
// the real sensor (the settings before the edit), new ones from the working
// copy. Traps no errors.

#include <span>

class clsGraphChild;
class clsSensor;

// What changed between the real sensor and the working copy.
struct GraphTitleChanges
{
    bool Name = false;     // Name differs (exact comparison)
    bool Speed1 = false;   // the real sensor has MoveSpeed1 and its GetName differs
    bool Speed2 = false;   // the same for MoveSpeed2

    bool Any() const { return Name || Speed1 || Speed2; }
    static GraphTitleChanges Between(const clsSensor &objReal, const clsSensor &objWork);
};

// The rename of one graph: the name at the title's start when the name
// changed, then the speed text (GetName & "グラフ") at its end for a graph of
// data type 2 with speed 1 changed or of data type 3 with speed 2 changed.
// True when a rename was applied (whether or not the text changed).
bool gRenameGraphTitle(clsGraphChild &objGraph, const clsSensor &objReal, const clsSensor &objWork,
                       const GraphTitleChanges &changes);

// The rename of one graph applied to graphs 1..GraphTypeCount of the real
// sensor, taken from the dialog's list (graph i at position i - 1; a list
// shorter than the count, or an empty slot, is skipped).
void gRenameSensorGraphTitles(const clsSensor &objReal, const clsSensor &objWork,
                              std::span<clsGraphChild *const> objGraphs, bool bIsNameChanged,
                              bool bIsSpeed1Changed, bool bIsSpeed2Changed);
