// Quorbel: checks the product barcodes of an NF-e XML file.
#include <QApplication>
#include <QIcon>

#include "app/quorbel_window.h"
#include "app/silver_style.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorbel"));
    QApplication::setDesktopFileName(QStringLiteral("quorbel"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quorbel/images/xml_document.svg")));
    quorbel::app::SelectStyle(application, QStringLiteral("Silver"));

    quorbel::app::TQuorbel Quorbel;
    Quorbel.show();
    return application.exec();
}
