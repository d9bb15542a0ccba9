#include "ProgramIcon.h"

#include <QDir>

// Every size the build drew, from the program's resources.
QIcon ProgramIcon() {
    QIcon icon;
    const QDir sizes(":/icons");
    for (const QString& name : sizes.entryList(QDir::Files))
        icon.addFile(sizes.filePath(name));
    return icon;
}
