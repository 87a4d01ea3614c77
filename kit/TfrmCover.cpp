/*
 * Shows one picture in a modal dialog. The Show calls load the picture through CoverPicture, hand
 * it to takePicture and run exec, while the Load calls only load. The label is placed by hand, and
 * each resize fits it again through FitIntoViewer. A left-button release on the label or on the
 * dialog accepts and closes it.
 */
#include "kit/TfrmCover.h"

#include "core/Exception.h"
#include "kit/CoverPicture.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

#include <algorithm>

namespace {
// Smallest size of the picture before it is first fitted.
constexpr int MinPictureSide = 128;
}

TfrmCover::TfrmCover(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("frmCover"));
    setWindowTitle(QStringLiteral("Cover"));
    // The picture is placed by FormResize, not by a layout.
    resize(380, 431);
    imgCover = new QLabel(this);
    imgCover->setObjectName(QStringLiteral("imgCover"));
    imgCover->setAlignment(Qt::AlignCenter);
    // Scaled contents stretch the pixmap to whatever geometry FormResize gives the label.
    imgCover->setScaledContents(true);
    imgCover->setGeometry(4, 4, 365, 357);
    // The filter makes a click on the picture close the dialog just like a click on the free area.
    imgCover->installEventFilter(this);
}

TfrmCover::~TfrmCover() = default;

void TfrmCover::takePicture(const QString &caption, const QImage &image)
{
    setWindowTitle(caption);
    m_image = image;
    imgCover->setPixmap(QPixmap::fromImage(image));
    // Until the first fit, the label takes the picture's own size, at least 128 on each side; a
    // 100 x 300 image gives 128 x 300.
    imgCover->resize(std::max(image.width(), MinPictureSide),
                     std::max(image.height(), MinPictureSide));
}

bool TfrmCover::LoadFromStream(const QString &caption, const QByteArray &picture,
                               const QString &extension)
{
    const QImage image = CoverPicture::DecodeStored(picture, extension);
    // A null image leaves the dialog unchanged and reports false.
    if (image.isNull())
        return false;
    takePicture(caption, image);
    return true;
}

void TfrmCover::LoadFromFile(const QString &caption, const QString &fileName)
{
    const Checked<QImage> image = CoverPicture::LoadFile(fileName);
    // A failed load throws before anything is changed, so ShowFromFile never reaches exec in that
    // case.
    if (!image)
        throw Exception(QStringLiteral("Die Bilddatei \"%1\" kann nicht geladen werden: %2")
                            .arg(fileName, image.Reason()));
    takePicture(caption, *image);
}

void TfrmCover::ShowFromStream(const QString &caption, const QByteArray &picture,
                               const QString &extension)
{
    // When loading fails, nothing is shown.
    if (LoadFromStream(caption, picture, extension))
        exec();
}

void TfrmCover::ShowFromFile(const QString &caption, const QString &fileName)
{
    LoadFromFile(caption, fileName);
    exec();
}

void TfrmCover::FormResize()
{
    const QRect r = CoverPicture::FitIntoViewer(m_image.size(), size());
    // A null rectangle leaves the label where it is.
    if (r.isNull())
        return;
    // Negative sizes from the fit are clamped to 0 before they reach setGeometry.
    imgCover->setGeometry(r.x(), r.y(), std::max(r.width(), 0), std::max(r.height(), 0));
}

void TfrmCover::resizeEvent(QResizeEvent *event)
{
    // The base handler runs first, so FormResize reads the new size().
    QDialog::resizeEvent(event);
    FormResize();
}

void TfrmCover::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        accept();
    else
        QDialog::mouseReleaseEvent(event);
}

bool TfrmCover::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == imgCover && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
