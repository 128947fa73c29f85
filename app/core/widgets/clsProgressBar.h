#pragma once

// A progress bar that keeps the text it last built. A plain bar builds its
// text ("45%") anew on every value it is given, only to decide whether to
// paint, even with the text hidden; a long job gives it a value every few
// rows. This bar builds the text again only when something it shows
// changes: the whole percent, the range, the format or the locale. The text
// is always the one a plain bar would give.

#include <QLocale>
#include <QProgressBar>
#include <QString>

class clsProgressBar : public QProgressBar
{
public:
    explicit clsProgressBar(QWidget *parent = nullptr);

    QString text() const override;

private:
    mutable bool m_built = false;
    mutable bool m_none = false;
    mutable int m_percent = 0;
    mutable int m_min = 0;
    mutable int m_max = 0;
    mutable QString m_format;
    mutable QLocale m_locale;
    mutable QString m_text;
};
