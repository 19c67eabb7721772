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

    // The list file and the help file are found beside the executable.
    kuravel::ui::Program program(
        kuravel::codec::pathFromText(QCoreApplication::applicationFilePath()));
    return program.exec();
}
