#pragma once

#include <QIcon>

// The small pictures on the buttons. Each is drawn once; the disabled state is
// the greyed image Qt derives from it.
namespace kuravel::ui::glyphs {

QIcon ok();          // a green check mark
QIcon cancel();      // a red cross
QIcon openDoor();    // a door standing open
QIcon closedDoor();  // a shut door
QIcon question();    // a question mark

inline constexpr int kSize = 18;

}  // namespace kuravel::ui::glyphs
