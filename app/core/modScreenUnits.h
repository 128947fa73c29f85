#pragma once

// How the settings of windows and graphs store what is shown on screen:
// colours as Windows COLORREF integers, measures in twips, and the font
// names that stand for installed families.

#include <QColor>
#include <QString>

// ---- Colours and measures --------------------------------------------------
// Windows COLORREF (0x00BBGGRR).
QColor gColorFromRef(qint64 colorRef);
qint32 gColorToRef(const QColor &color);
// 1 px = 1440 / dpi twips; results rounded half to even.
int gTwipsToPixels(double twips, double dpi = 96.0);
int gPixelsToTwips(double pixels, double dpi = 96.0);

// ---- Fonts -----------------------------------------------------------------
// The installed family that stands for a font name of the settings and
// windows: "ＭＳ Ｐゴシック" is IPAPGothic and "ＭＳ ゴシック" IPAGothic; any
// other name is returned as it is.
QString gFontFamilyFor(const QString &fontName);
