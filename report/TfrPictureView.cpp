/*
 * Places a picture object's image inside a target rectangle by its scale mode: stretched to fill
 * it, scaled to fit while keeping its aspect ratio, or at its own size; the last two are centred
 * on the target. An image without size gives an empty rectangle.
 */
#include "report/TfrPictureView.h"

#include "report/TfrUnits.h"

std::unique_ptr<TfrView> TfrPictureView::Clone() const
{
    return std::make_unique<TfrPictureView>(*this);
}

QRectF TfrPictureView::TargetRect(const QRectF &target, double unitsPerMm) const
{
    // Returning early here means the scale factors below never divide by zero.
    if (Picture.isNull() || Picture.width() <= 0 || Picture.height() <= 0)
        return {};
    switch (ScaleMode) {
    case Scale::Stretch:
        return target;
    case Scale::KeepAspect: {
        // The smaller factor makes the whole picture fit; a 200×100 picture in a 100×100 target
        // scales by 0.5 to 100×50, 25 below the top.
        const double sx = target.width() / Picture.width();
        const double sy = target.height() / Picture.height();
        const double s = qMin(sx, sy);
        const QSizeF size(Picture.width() * s, Picture.height() * s);
        return QRectF(target.center().x() - size.width() / 2, target.center().y() - size.height() / 2,
                      size.width(), size.height());
    }
    case Scale::Center: {
        // A picture's own size: its stored resolution, else screen pixels.
        double mmX = TfrUnits::MmPerScreenPixel, mmY = TfrUnits::MmPerScreenPixel;
        // With 2000 dots per metre a pixel is 0.5 mm, so a 100-pixel-wide picture is 50 mm before
        // unitsPerMm; it may exceed the target.
        if (Picture.dotsPerMeterX() > 0)
            mmX = 1000.0 / Picture.dotsPerMeterX();
        if (Picture.dotsPerMeterY() > 0)
            mmY = 1000.0 / Picture.dotsPerMeterY();
        const QSizeF size(Picture.width() * mmX * unitsPerMm, Picture.height() * mmY * unitsPerMm);
        return QRectF(target.center().x() - size.width() / 2, target.center().y() - size.height() / 2,
                      size.width(), size.height());
    }
    }
    // Reached only for a ScaleMode outside the listed values.
    return target;
}
