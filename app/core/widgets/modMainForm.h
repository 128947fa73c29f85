#pragma once

// The main window as the system's dialogs and windows see it: the owner of
// the dialogs that the launcher opens, the source of every window's icon,
// and the small image list of the list views. The main window binds itself
// at load (gSetMainForm) and may supply its own images; until then the
// application's icon and the squares drawn here are used.

#include <QIcon>
#include <QString>

#include <functional>
#include <initializer_list>

class QDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

void gSetMainForm(QWidget *form);
QWidget *gMainForm();
// The main window's icon, or the application's icon while there is none.
QIcon gMainFormIcon();

// An image of the main window's small image list by key: "IMG_SQR_BLUE"
// (image 3), "IMG_SQR_RED" (4), "IMG_SQR_YELLOW" (5).
using MainImageProvider = std::function<QIcon(const QString &key)>;
void gSetMainImageProvider(MainImageProvider provider);
QIcon gMainImage(const QString &key);
// The key of image number 3, 4 or 5 ("" for other numbers).
QString gMainImageKey(int index);

// The frame of every dialog window: caption, the main window's icon, a
// close box but no minimise or maximise box, and a size fixed to its layout.
void gSetupDialogFrame(QDialog *dialog, const QString &caption);

// A control with its control name (objectName) and caption. Buttons do not
// answer Enter unless the dialog makes them its default button.
QPushButton *gNewButton(QWidget *parent, const QString &name, const QString &caption);
QLabel *gNewLabel(QWidget *parent, const QString &name, const QString &text);
// A row of buttons at the right, in the order given.
QHBoxLayout *gNewButtonRow(std::initializer_list<QWidget *> buttons);
