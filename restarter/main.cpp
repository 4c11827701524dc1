#include "resources/tesselresources.h"

#include <QCoreApplication>
#include <QDebug>

// The restarter's work is not part of the program yet: it starts and exits.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Rekindle"));
    initTesselResources();
    qInfo().noquote() << "Rekindle" << TESSEL_VERSION;
    return 0;
}
