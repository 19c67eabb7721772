#include <optional>
#include <string>

#include <QApplication>

#include "../toolkit/application.h"
#include "../toolkit/message_box.h"
#include "../ui_texts.h"
#include "cp932.h"
#include "program.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kuravel::ui::initToolkit(app);

    // The help file is found beside the executable, the destination list
    // there or in the user's configuration folder.
    kuravel::ui::Program program(
        kuravel::codec::pathFromText(QCoreApplication::applicationFilePath()));
    return program.exec();
}
