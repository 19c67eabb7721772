#include "program.h"

#include <QCoreApplication>

#include "../about/about_box.h"
#include "../dirsel/dir_form.h"
#include "../main/main_form.h"
#include "../result/result_form.h"
#include "../setup/set_form.h"

namespace kuravel::ui {

Program::Program(const std::filesystem::path& executablePath) {
    mainForm_ = std::make_unique<TMainForm>(forms_, executablePath);
    forms_.MainForm = mainForm_.get();
    // The other windows belong to the main window and go with it.
    forms_.SetForm = new TSetForm(forms_, forms_.MainForm);
    forms_.DirForm = new TDirForm(forms_.MainForm);
    forms_.ResultForm = new TResultForm(forms_, forms_.MainForm);
    forms_.AboutBox = new TAboutBox(forms_.MainForm);

    QObject::connect(forms_.MainForm, &TMainForm::closed, forms_.MainForm,
                     [] { QCoreApplication::exit(0); });
}

Program::~Program() = default;

int Program::exec() {
    forms_.MainForm->show();
    return QCoreApplication::exec();
}

}  // namespace kuravel::ui
