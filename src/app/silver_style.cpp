/*
 * Gives the application its look by loading a style sheet, by name, from the resources, switching
 * to the Fusion style and installing a grey palette. The sheet is read first, and nothing is
 * changed unless it opens. Dialogs then take their colours from the palette, while widgets the
 * sheet targets take them from the sheet.
 */
#include "app/silver_style.h"

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QPalette>
#include <QStyleFactory>

#include "app/app_resources.h"

namespace quorbel::app {

namespace {

// Dialogs and message boxes take their colours from the palette, the grid and
// the edit box from the sheet; both share one set of greys.
QPalette SilverPalette() {
    // Starts from a default palette, so any role not set below keeps its default colour.
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0xe9, 0xeb, 0xee));
    palette.setColor(QPalette::WindowText, QColor(0x1e, 0x1f, 0x21));
    palette.setColor(QPalette::Base, QColor(0xff, 0xff, 0xff));
    palette.setColor(QPalette::AlternateBase, QColor(0xf4, 0xf5, 0xf7));
    palette.setColor(QPalette::Text, QColor(0x1e, 0x1f, 0x21));
    palette.setColor(QPalette::Button, QColor(0xe1, 0xe4, 0xe8));
    palette.setColor(QPalette::ButtonText, QColor(0x1e, 0x1f, 0x21));
    palette.setColor(QPalette::Highlight, QColor(0xc4, 0xcc, 0xd5));
    palette.setColor(QPalette::HighlightedText, QColor(0x11, 0x12, 0x13));
    palette.setColor(QPalette::ToolTipBase, QColor(0xfb, 0xfb, 0xfc));
    palette.setColor(QPalette::ToolTipText, QColor(0x1e, 0x1f, 0x21));
    // Only these three text roles get a disabled colour, so greyed-out controls show a lighter
    // grey text.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x8c, 0x90, 0x96));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x8c, 0x90, 0x96));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x8c, 0x90, 0x96));
    return palette;
}

}  // namespace

bool SelectStyle(QApplication& application, const QString& name) {
    // The resources must be registered before the ":/" path below can be opened.
    InitAppResources();
    // A name of "Silver" opens ":/quorbel/styles/Silver.qss".
    QFile sheet(QStringLiteral(":/quorbel/styles/%1.qss").arg(name));
    // A sheet that is missing or unreadable returns false before the style or palette is touched,
    // leaving the application's look unchanged.
    if (!sheet.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    const QString css = QString::fromUtf8(sheet.readAll());
    // If Fusion cannot be created, the current style stays, but the palette and sheet are still
    // applied.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        application.setStyle(fusion);
    application.setPalette(SilverPalette());
    application.setStyleSheet(css);
    return true;
}

}  // namespace quorbel::app
