/*
 * Hands the parent and a fixed true to the modal dialog base.
 */
#include "events/widgets/clsEventEditor.h"

clsEventEditor::clsEventEditor(QWidget *parent) : clsModalDialog(parent, true)
{
}
