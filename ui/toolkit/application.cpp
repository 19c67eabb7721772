#include "application.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>

#include "cp932.h"
#include "fonts.h"

namespace kuravel::ui {

void initToolkit(QApplication& app) {
    QApplication::setApplicationName(QStringLiteral("kuravel"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(systemFont(17));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kuravel/mainicon.xpm")));
    QApplication::setQuitOnLastWindowClosed(false);

    // The file dialog's and the text fields' own texts in Japanese, as the
    // program's are. Its dates and sizes follow the user's locale.
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

}  // namespace kuravel::ui
