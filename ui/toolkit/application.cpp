#include "application.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>

#include "cp932.h"
#include "fonts.h"
#include "ui_texts.h"

namespace kuravel::ui {

namespace {

// Qt's Japanese translation leaves the file types of the file dialog's list
// in English ("Folder"); these are given here.
class FileTypeTexts : public QTranslator {
  public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* source, const char* /*disambiguation*/,
                      int /*n*/) const override {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        const struct {
            const char* source;
            std::string_view sjis;
        } texts[] = {{"Folder", texts::kFolder},
                     {"Drive", texts::kDrive},
                     {"Unknown", texts::kUnknownFileType}};
        for (const auto& text : texts) {
            if (qstrcmp(source, text.source) == 0)
                return codec::fromCp932(text.sjis);
        }
        return {};
    }
};

}  // namespace

void initToolkit(QApplication& app) {
    QApplication::setApplicationName(QStringLiteral("kuravel"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    followDesktopFont(QApplication::font());
    QApplication::setFont(systemFont(17));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kuravel/mainicon.xpm")));
    QApplication::setQuitOnLastWindowClosed(false);

    // The file dialog's and the text fields' own texts in Japanese, as the
    // program's are. Its dates and sizes follow the user's locale.
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    QApplication::installTranslator(new FileTypeTexts(&app));
}

}  // namespace kuravel::ui
