// The toolkit's own texts in Brazilian Portuguese: the dialogs' buttons and
// labels, the context menus of text fields.
#pragma once

class QApplication;

namespace quorbel::app {

// Makes pt_BR the default locale and loads the toolkit's pt_BR translations
// (Debian's qt6-translations-l10n). False when they are not installed: the
// toolkit's texts then stay in English and the program works as before.
bool UsePortuguese(QApplication& application);

}  // namespace quorbel::app
