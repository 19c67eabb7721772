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

    // The list file and the help file are found beside the executable, by a
    // Shift-JIS path like every path of the program.
    const std::optional<std::string> executable =
        kuravel::codec::toCp932(QCoreApplication::applicationFilePath());
    if (!executable) {
        kuravel::ui::refuseNotShiftJis(nullptr, kuravel::ui::texts::kProgramLocation);
        return 1;
    }
    kuravel::ui::Program program(*executable);
    return program.exec();
}
