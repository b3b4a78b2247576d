// The program's visual styles, carried among its Qt resources.
#pragma once

#include <QString>

class QApplication;

namespace quorbel::app {

// Selects the named style ("Silver"): Fusion with the style's palette and
// sheet. False, and nothing changed, when the resources carry no such style.
bool SelectStyle(QApplication& application, const QString& name);

}  // namespace quorbel::app
