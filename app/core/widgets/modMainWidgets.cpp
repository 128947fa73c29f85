#include "core/widgets/modMainWidgets.h"

#include "core/modCp932.h"
#include "core/modScreenUnits.h"

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QFileDialog>
#include <QRegularExpression>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QTreeView>
#include <QWindow>

TrayIconData gTrayIconData;

namespace {

const QString kAppTitle = QStringLiteral("Kelvara");

// Field widths of the notification-area record, less the closing NUL.
constexpr int kTipBytes = 127;
constexpr int kBalloonTextBytes = 255;
constexpr int kBalloonTitleBytes = 63;

QWidget *myDialogParent(QWidget *parent)
{
    return parent ? parent : QApplication::activeWindow();
}

void myPrepareFileDialog(QFileDialog &dialog, const QString &filter, qint16 filterIndex)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    const QStringList filters = gDialogNameFilters(filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        if (filterIndex >= 1 && filterIndex <= filters.size())
            dialog.selectNameFilter(filters.at(filterIndex - 1));
    }
}

QString myChosenFile(QFileDialog &dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

// The cursor in the control's own coordinates.
QPoint myCursorIn(const QWidget *widget)
{
    return widget->mapFromGlobal(QCursor::pos());
}

QModelIndex myIndexUnderCursor(QAbstractItemView *view)
{
    QWidget *viewport = view->viewport();
    const QPoint at = myCursorIn(viewport);
    if (!viewport->rect().contains(at))
        return QModelIndex();
    return view->indexAt(at);
}

} // namespace

// ---- Dialogs ---------------------------------------------------------------

QStringList gDialogNameFilters(const QString &filter)
{
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        const QString patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)
                                     .replaceInStrings(QRegularExpression(QStringLiteral("^\\s+|\\s+$")),
                                                       QString())
                                     .join(QLatin1Char(' '));
        // A description that already names its patterns in parentheses
        // keeps its own text; the file dialog reads the patterns from there.
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        if (description.endsWith(QLatin1Char(')')) && open >= 0)
            result.append(description.left(open) + QLatin1Char('(') + patterns + QLatin1Char(')'));
        else
            result.append(description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return result;
}

QString gShowOpenFileDialog(const QString &initialFolder, const QString &filter, qint16 filterIndex,
                            QWidget *parent)
{
    QFileDialog dialog(myDialogParent(parent), QString(), initialFolder);
    dialog.setObjectName(QStringLiteral("dlgOpenFile"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    myPrepareFileDialog(dialog, filter, filterIndex);
    return myChosenFile(dialog);
}

QString gShowSaveFileDialog(const QString &defaultFileName, const QString &filter, qint16 filterIndex,
                            QWidget *parent)
{
    QFileDialog dialog(myDialogParent(parent));
    dialog.setObjectName(QStringLiteral("dlgSaveFile"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    myPrepareFileDialog(dialog, filter, filterIndex);
    if (!defaultFileName.isEmpty())
        dialog.selectFile(defaultFileName);
    return myChosenFile(dialog);
}

qint32 gShowColorDialog(QWidget *parent, qint32 initialColor)
{
    QColorDialog dialog(gColorFromRef(initialColor), myDialogParent(parent));
    dialog.setObjectName(QStringLiteral("dlgColor"));
    dialog.setOption(QColorDialog::DontUseNativeDialog, true);
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return gColorToRef(dialog.selectedColor());
}

// ---- Hit tests -------------------------------------------------------------

QModelIndex gListViewHitTest(QWidget *control)
{
    auto *view = qobject_cast<QAbstractItemView *>(control);
    if (!view || qobject_cast<QTableView *>(view))
        return QModelIndex();
    return myIndexUnderCursor(view);
}

QModelIndex gTreeViewHitTest(QWidget *control)
{
    auto *view = qobject_cast<QTreeView *>(control);
    if (!view)
        return QModelIndex();
    return myIndexUnderCursor(view);
}

bool gGridHitTest(QWidget *control)
{
    auto *grid = qobject_cast<QTableView *>(control);
    if (!grid)
        return false;
    // The cells begin where the headers (the fixed row and column) end,
    // which is where the viewport sits.
    const QPoint at = myCursorIn(grid);
    const QRect cells = grid->viewport()->geometry();
    return at.x() > cells.left() && at.y() > cells.top();
}

// ---- Tray icon -------------------------------------------------------------

void gTrayIconAdd(const QString &tip)
{
    TrayIconData &d = gTrayIconData;
    d.tip = gCp932Left(tip, kTipBytes);
    d.flags = 7;
    if (!d.trayIcon) {
        QObject *owner = d.window ? static_cast<QObject *>(d.window) : static_cast<QObject *>(qApp);
        d.trayIcon = new QSystemTrayIcon(owner);
    }
    QIcon icon = d.icon;
    if (icon.isNull() && d.window)
        icon = d.window->windowIcon();
    d.trayIcon->setIcon(icon);
    d.trayIcon->setToolTip(d.tip);
    d.trayIcon->show();
}

void gTrayIconDelete()
{
    TrayIconData &d = gTrayIconData;
    d.flags = 7;
    if (d.trayIcon) {
        d.trayIcon->hide();
        delete d.trayIcon;
        d.trayIcon = nullptr;
    }
}

void gTrayBalloon(const QString &text)
{
    TrayIconData &d = gTrayIconData;
    const bool wasShown = !d.balloonText.isEmpty();
    d.flags = 16;
    d.balloonTimeout = 0;
    if (!text.isEmpty()) {
        d.balloonText = gCp932Left(text, kBalloonTextBytes);
        d.balloonTitle = gCp932Left(kAppTitle, kBalloonTitleBytes);
    } else {
        d.balloonText.clear();
        d.balloonTitle.clear();
    }
    if (!d.trayIcon)
        return;
    if (!d.balloonText.isEmpty())
        d.trayIcon->showMessage(d.balloonTitle, d.balloonText, QSystemTrayIcon::NoIcon);
    else if (wasShown)
        d.trayIcon->showMessage(QString(), QString(), QSystemTrayIcon::NoIcon, 0);
}

bool gTrayIconAvailable()
{
    return gTrayIconData.trayIcon && QSystemTrayIcon::isSystemTrayAvailable();
}

// ---- Close box -------------------------------------------------------------

void gSetCloseMenuEnabled(QWidget *window, bool enabled)
{
    if (!window)
        return;
    Qt::WindowFlags flags = window->windowFlags();
    if (!(flags & Qt::CustomizeWindowHint)) {
        // Name the decorations the window has by default, so that only the
        // close box changes.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint;
        if ((flags & Qt::WindowType_Mask) == Qt::Window)
            flags |= Qt::WindowMinMaxButtonsHint;
    }
    flags.setFlag(Qt::WindowCloseButtonHint, enabled);
    if (flags == window->windowFlags())
        return;
    // The flags are given to the window as it is, never by making it anew:
    // a window made anew while it shows is hidden and shown again, and an
    // X11 window manager then puts its inside where its frame was (its
    // title bar moves up by its own height, off the screen at the top);
    // one made anew before it first shows is placed by its frame at the
    // place given for its inside.
    window->overrideWindowFlags(flags);
    if (QWindow *handle = window->windowHandle())
        handle->setFlags(flags);
}
