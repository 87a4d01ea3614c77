#pragma once
#include <QColor>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>

enum class TfrViewKind { Memo, Picture, Line, Shape };

// Frame sides of an object, combined as flags.
namespace TfrFrame {
enum Side { None = 0, Left = 1, Top = 2, Right = 4, Bottom = 8, All = 15 };
}

// One object on a band. Its rectangle is in millimetres: x from the page's
// left margin, y from the top of its band. The memo lines are what the
// template author typed; for a memo they are the text (with [name]
// expressions), for a picture they carry markers the host looks for.
class TfrView
{
public:
    virtual ~TfrView() = default;
    virtual TfrViewKind Kind() const = 0;
    virtual std::unique_ptr<TfrView> Clone() const = 0;

    QString Name;
    QRectF Rect;
    QStringList Memo;
    int FrameSides = TfrFrame::None;
    double FrameWidth = 0.2; // mm
    QColor FrameColor = Qt::black;
    QColor FillColor = Qt::transparent;

protected:
    TfrView() = default;
    TfrView(const TfrView &) = default;
    TfrView &operator=(const TfrView &) = default;
};
