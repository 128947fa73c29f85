/*
 * Keeps the main window and its image provider in file-level variables and builds the common parts
 * of dialogs from them. Icon and image lookups try what was bound and then fall back, so they also
 * work before the main window has registered itself. The remaining functions set up dialog frames,
 * named controls and button rows.
 */
#include "core/widgets/modMainForm.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>

namespace {
// Not owned here; it turns null when the main window is destroyed, and gMainForm() then gives
// nullptr.
QPointer<QWidget> s_mainForm;
MainImageProvider s_provider;

QIcon mySquare(const QColor &fill)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(fill.darker(160));
    p.setBrush(fill);
    // With the one-pixel outline this covers pixels 3 to 12 both ways, a 10 by 10 square centred
    // in the 16 by 16 image.
    p.drawRect(3, 3, 9, 9);
    return QIcon(pm);
}
} // namespace

void gSetMainForm(QWidget *form)
{
    s_mainForm = form;
}

QWidget *gMainForm()
{
    return s_mainForm.data();
}

QIcon gMainFormIcon()
{
    if (s_mainForm)
        return s_mainForm->windowIcon();
    return QApplication::windowIcon();
}

void gSetMainImageProvider(MainImageProvider provider)
{
    s_provider = std::move(provider);
}

QIcon gMainImage(const QString &key)
{
    if (s_provider) {
        // A null icon means the provider does not know the key, and the lookup goes on to the
        // drawn squares; an unknown key ends as a null icon.
        const QIcon icon = s_provider(key);
        if (!icon.isNull())
            return icon;
    }
    if (key == QLatin1String("IMG_SQR_BLUE"))
        return mySquare(QColor(0, 0, 255));
    if (key == QLatin1String("IMG_SQR_RED"))
        return mySquare(QColor(255, 0, 0));
    if (key == QLatin1String("IMG_SQR_YELLOW"))
        return mySquare(QColor(255, 255, 0));
    return QIcon();
}

QString gMainImageKey(int index)
{
    switch (index) {
    case 3: return QStringLiteral("IMG_SQR_BLUE");
    case 4: return QStringLiteral("IMG_SQR_RED");
    case 5: return QStringLiteral("IMG_SQR_YELLOW");
    default: return QString();
    }
}

void gSetupDialogFrame(QDialog *dialog, const QString &caption)
{
    dialog->setWindowTitle(caption);
    dialog->setWindowIcon(gMainFormIcon());
    // Replaces all window flags, and Qt hides a visible widget when they change, so call this
    // before the dialog is shown.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    dialog->setSizeGripEnabled(false);
    // The layout must already be installed at this point; without one the size stays adjustable.
    if (dialog->layout())
        dialog->layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QPushButton *gNewButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QLabel *gNewLabel(QWidget *parent, const QString &name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QHBoxLayout *gNewButtonRow(std::initializer_list<QWidget *> buttons)
{
    // Created without a parent: the caller must add it to a layout, which then owns it.
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QWidget *b : buttons)
        row->addWidget(b);
    return row;
}
