/*
 * Makes pt_BR the locale that every default QLocale takes and installs the toolkit's pt_BR
 * catalogue, which the application object owns.
 */
#include "app/portuguese.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace quorbel::app {

bool UsePortuguese(QApplication& application) {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    auto* translator = new QTranslator(&application);
    // If loading fails the default locale stays pt_BR; only the translator is dropped.
    if (!translator->load(QStringLiteral("qtbase_pt_BR"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QApplication::installTranslator(translator);
}

}  // namespace quorbel::app
