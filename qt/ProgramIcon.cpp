#include "ProgramIcon.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QResource>

#include <cmath>

// Every size the build drew, from the program's resources: square RGBA pixels,
// taken as they are rather than decoded from an image file.
QIcon ProgramIcon() {
    QIcon icon;
    const QDir sizes(":/window-icon");
    for (const QString& name : sizes.entryList(QDir::Files)) {
        const QByteArray pixels = QResource(sizes.filePath(name)).uncompressedData();
        const int side = static_cast<int>(std::lround(std::sqrt(pixels.size() / 4.0)));
        const QImage image(reinterpret_cast<const uchar*>(pixels.constData()), side, side,
                           QImage::Format_RGBA8888);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}
