#pragma once
#include <QLineEdit>

// The inner edit of the spin edit: a line edit whose text alignment is a
// property of its own, right-aligned unless told otherwise.
class TZubEdit : public QLineEdit
{
    Q_OBJECT
public:
    enum TAlignment { taLeftJustify = 0, taRightJustify = 2, taCenter = 1 };

    explicit TZubEdit(QWidget *parent = nullptr);

    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment alignment);

private:
    TAlignment m_alignment = taRightJustify;
};
