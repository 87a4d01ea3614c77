#pragma once
#include "report/TfrView.h"

#include <QImage>

// A picture object. The host usually fills Picture while the report is
// prepared (its memo lines name what belongs there, e.g. "[Cover]"); a
// picture embedded in the template is used otherwise.
class TfrPictureView : public TfrView
{
public:
    enum class Scale { Stretch, KeepAspect, Center };

    TfrViewKind Kind() const override { return TfrViewKind::Picture; }
    std::unique_ptr<TfrView> Clone() const override;

    QImage Picture;
    Scale ScaleMode = Scale::KeepAspect;

    // Where the picture lands inside a target rectangle (any unit), given
    // how many target units one millimetre is (for Center, which draws the
    // picture at its own size).
    QRectF TargetRect(const QRectF &target, double unitsPerMm) const;
};
