#pragma once

// The procedures of modMain that take a window or a control: the open,
// save and colour dialogs, hit tests of the mouse cursor on lists, trees
// and grids, the tray icon with its balloon, and the close-box toggle.

#include <QIcon>
#include <QModelIndex>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QString>

class QWidget;

// ---- Dialogs ---------------------------------------------------------------
// A filter is pairs of description and pattern joined by "|"
// ("すべてのファイル (*.*)|*.*|CSVテキストファイル (*.csv)|*.csv"); the filter
// index counts from 1. The dialogs open over `parent`, by default the
// active window. Cancel gives "" (-1 for the colour).
QString gShowOpenFileDialog(const QString &initialFolder, const QString &filter, qint16 filterIndex,
                            QWidget *parent = nullptr);
QString gShowSaveFileDialog(const QString &defaultFileName, const QString &filter, qint16 filterIndex,
                            QWidget *parent = nullptr);
// Colours are COLORREF values (red in the low byte).
qint32 gShowColorDialog(QWidget *parent, qint32 initialColor);

// The dialog filter in the form the file dialogs take ("desc (pat1 pat2)"
// per pair, ";;" between pairs).
QStringList gDialogNameFilters(const QString &filter);

// ---- Hit tests -------------------------------------------------------------
// The item (list) or node (tree) under the mouse cursor, or an invalid
// index when there is none or the control is not of the kind handled.
// A list is any item view other than a table; a tree is a tree view.
QModelIndex gListViewHitTest(QWidget *control);
QModelIndex gTreeViewHitTest(QWidget *control);
// True when the cursor lies right of the fixed columns and below the fixed
// rows of a grid (a table view, whose headers are its fixed row and
// column), both strictly. Any other control gives False.
bool gGridHitTest(QWidget *control);

// ---- Tray icon -------------------------------------------------------------
// The tray record: the main window fills window and icon at start-up; the
// procedures below keep the texts, cut as the notification area takes them
// (tip 127, balloon text 255, balloon title 63 bytes in CP932).
struct TrayIconData
{
    QWidget *window = nullptr;
    QIcon icon;
    quint32 flags = 0;          // 7: message, icon and tip; 16: balloon
    QString tip;
    QString balloonText;
    QString balloonTitle;
    qint32 balloonTimeout = 0;
    QPointer<QSystemTrayIcon> trayIcon;  // while the icon is added (owned by window)
};
extern TrayIconData gTrayIconData;

void gTrayIconAdd(const QString &tip);
void gTrayIconDelete();
// Shows the balloon; "" takes a shown balloon away.
void gTrayBalloon(const QString &text);
// True when the icon is added and the desktop has a notification area.
// Without one, the main window minimises instead of going to the tray.
bool gTrayIconAvailable();

// ---- Close box -------------------------------------------------------------
// Takes the window's close box away (False) or gives it back (True).
void gSetCloseMenuEnabled(QWidget *window, bool enabled);
