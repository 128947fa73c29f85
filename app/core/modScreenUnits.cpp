#include "core/modScreenUnits.h"

#include "core/modNumberText.h"

namespace {

// The default Windows system colours, used when a stored colour is a system
// colour reference (high bit set, index in the low byte).
constexpr quint32 kSysColors[] = {
    0xC8C8C8, // scroll bar
    0x000000, // desktop
    0xD1B499, // active caption
    0xDBCDBF, // inactive caption
    0xF0F0F0, // menu
    0xFFFFFF, // window
    0x646464, // window frame
    0x000000, // menu text
    0x000000, // window text
    0x000000, // caption text
    0xB4B4B4, // active border
    0xFCF7F4, // inactive border
    0xABABAB, // application workspace
    0xFF9933, // highlight
    0xFFFFFF, // highlight text
    0xF0F0F0, // button face
    0xA0A0A0, // button shadow
    0x6D6D6D, // grey text
    0x000000, // button text
    0x000000, // inactive caption text
    0xFFFFFF, // button highlight
    0x696969, // 3D dark shadow
    0xE3E3E3, // 3D light
    0x000000, // tooltip text
    0xE1FFFF, // tooltip background
};

} // namespace

QColor gColorFromRef(qint64 colorRef)
{
    quint32 ref = quint32(colorRef & 0xFFFFFFFF);
    if (ref & 0x80000000u) {
        const quint32 idx = ref & 0xFF;
        ref = idx < sizeof kSysColors / sizeof kSysColors[0] ? kSysColors[idx] : 0;
    }
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

qint32 gColorToRef(const QColor &color)
{
    if (!color.isValid())
        return 0;
    const QColor c = color.toRgb();
    return qint32(c.red() | (c.green() << 8) | (c.blue() << 16));
}

int gTwipsToPixels(double twips, double dpi)
{
    if (dpi <= 0)
        dpi = 96.0;
    return int(gRoundHalfEven(twips * dpi / 1440.0));
}

int gPixelsToTwips(double pixels, double dpi)
{
    if (dpi <= 0)
        dpi = 96.0;
    return int(gRoundHalfEven(pixels * 1440.0 / dpi));
}

QString gFontFamilyFor(const QString &fontName)
{
    if (fontName == QStringLiteral("ＭＳ Ｐゴシック"))
        return QStringLiteral("IPAPGothic");
    if (fontName == QStringLiteral("ＭＳ ゴシック"))
        return QStringLiteral("IPAGothic");
    return fontName;
}
