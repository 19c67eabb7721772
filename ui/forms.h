#pragma once

namespace kuravel::ui {

class TMainForm;
class TSetForm;
class TDirForm;
class TResultForm;
class TAboutBox;

// The program's five windows, created once at start-up in this order and
// living until the end. A window reaches the others through here; a pointer
// is set once its window exists, so the main window's creation sees none of
// the others.
struct Forms {
    TMainForm* MainForm = nullptr;
    TSetForm* SetForm = nullptr;
    TDirForm* DirForm = nullptr;
    TResultForm* ResultForm = nullptr;
    TAboutBox* AboutBox = nullptr;
};

}  // namespace kuravel::ui
