/*
 * Loads one translation file and hands it to the application, which must outlive the translator as
 * its parent.
 */
#include "core/modQtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QtDebug>

QString gQtTranslationsDir()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool gLoadQtTranslations(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qt_ja"), gQtTranslationsDir()) && app.installTranslator(translator))
        return true;
    qDebug() << "Qt's Japanese translations not found in" << gQtTranslationsDir();
    // Deleted here, since the parent would otherwise keep it until exit.
    delete translator;
    return false;
}
