/*
 * Maps the edit's own alignment value onto Qt's horizontal alignment, always vertically centred,
 * and keeps that value so Alignment can answer it.
 */
#include "kit/TZubEdit.h"

TZubEdit::TZubEdit(QWidget *parent) : QLineEdit(parent) { SetAlignment(taRightJustify); }

void TZubEdit::SetAlignment(TAlignment alignment)
{
    m_alignment = alignment;
    switch (alignment) {
    case taLeftJustify:
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        break;
    case taCenter:
        setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        break;
    case taRightJustify:
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        break;
    }
}
